#pragma once
// FFmpeg's side of a video file, shared by the files that make it and included by no other:
// the encoder (video_encoder.cpp), the packets kept until the end (video_packets.cpp), the
// file written from them (video_muxing.cpp), and what ties them (video_file.cpp).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/replaced_file.h"
#include "files/video_file.h"

struct VideoEncoding {
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;        // in the encoder's pixel format
  SwsContext* convert = nullptr;   // from the enlarged RGB picture to it (not for PAL8)
  // The enlarged picture, 3 bytes a pixel, in a frame of FFmpeg's own: libswscale's vector
  // code reads past the end of a line, and the frame's lines are padded for it.
  AVFrame* rgb = nullptr;
  AVPacket* packet = nullptr;
  std::string header;              // the stream's header, where a packet brought it
};

// What each format is made of.
struct FormatPlan {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
};

FormatPlan plan_of(const VideoSettings& settings);

std::string av_error_text(int code);
std::string cannot_write(const std::string& path, const std::string& why);

// The encoder.
bool open_encoder(VideoFile& video, std::string& error);
void free_encoding(VideoFile& video);
bool drain_encoder(VideoFile& video);

// The packets kept until the end.
std::FILE* packet_file(const ReplacedFile& out);
bool keep_packet(VideoFile& video, const AVPacket& packet);
bool read_packet(std::FILE* file, AVPacket* packet, bool& done);

// The file, written at the end.
std::string mux(VideoFile& video, std::int64_t end, const VideoTags& tags);
