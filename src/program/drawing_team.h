#pragma once
// The team of worker threads that a job of the drawing has (drawing_job.h), made once and
// joined when the process ends: worker i takes part in the job while i < job.team.
struct Job;

// The workers made for the threads set, up to them: fewer where the system makes no more.
int team_workers();
// The workers that the processors left free by the rest of the machine have room for.
int free_workers();
// The team works on the job from now on, until leave_team.
void join_team(Job& job);
// Returns once no worker works on the job any more.
void leave_team();
// The job has new work, or wants more workers.
void wake_team();
