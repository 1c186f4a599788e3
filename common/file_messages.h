// The one wording of the messages about files that cannot be used, shared by
// every program: the file's role, its name in double quotes and the reason.
//
//   cannot open the input file "cases.dat": no such file
//   cannot create the summary file "/nodir/s.csv": the folder /nodir does not exist
//
// The name is kept as given; the program that shows a message on a terminal
// escapes its control bytes (ShownBytes, common/text_helpers.h). The reasons
// come from FileProblem and CreateProblem (common/file_tool.h) or, after a
// failed call of the C library's streams, from StreamError(), so both systems
// give them in the same place.
#ifndef KORMILAN_COMMON_FILE_MESSAGES_H
#define KORMILAN_COMMON_FILE_MESSAGES_H

#include <string>
#include <string_view>

// "cannot open the ROLE "NAME": " and why `name` cannot be opened for
// reading. `role` names the kind of file ("input file", "index file").
std::string CannotOpen(std::string_view role, const std::string& name);

// The same with a reason the caller has (a library's text).
std::string CannotOpen(std::string_view role, const std::string& name, std::string_view reason);

// "cannot create the ROLE "NAME": " and why `name` cannot be created.
std::string CannotCreate(std::string_view role, const std::string& name);

// "cannot read the ROLE "NAME": REASON" and "cannot write the ROLE "NAME":
// REASON", for a failure in mid-file whose reason the caller has.
std::string CannotRead(std::string_view role, const std::string& name, std::string_view reason);
std::string CannotWrite(std::string_view role, const std::string& name, std::string_view reason);

// The reason of the last failed call of the C library's streams (fopen,
// fread, fwrite, fclose), from errno ("No space left on device").
std::string StreamError();

#endif
