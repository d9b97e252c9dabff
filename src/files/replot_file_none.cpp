// WebAssembly has no cairo: the picture tool for node writes the screen's own pictures
// only, and the page draws its re-plots itself.
#include "files/replot_file.h"

#include "screen/quoted.h"

bool replots_made() { return false; }

bool write_replot(const std::string& path, ReplotFormat, const ReplotOptions&, const Picture&,
                  FigureRecord&, const PictureKeys&, const std::string&, const std::string&, ReplotReport&,
                  std::string& error) {
  error = "cannot write " + quoted(path, quoted_path_most) +
          ": this build of vorelint-shot draws no re-plots (it has no cairo)";
  return false;
}
