// A grouper that talks on standard error in kormil's own progress form
// before it hands over to the stand-in grouper beside it (kormil-grouper in
// the same folder, same arguments): for the tests that kormil's progress
// stream carries kormil's lines only.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int, char** argv) {
  std::fputs("progress;grouper;999;999;999\nend;complete\nend;failed;not kormil's\nno line end",
             stderr);
  std::fflush(stderr);
  std::string self = argv[0];
  const std::string::size_type slash = self.rfind('/');
  const std::string standIn =
      (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "kormil-grouper";
  argv[0] = const_cast<char*>(standIn.c_str());
  execv(standIn.c_str(), argv);
  std::perror("chatty-grouper: cannot start kormil-grouper");
  return 127;
}
