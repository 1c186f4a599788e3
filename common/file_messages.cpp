/*
 * Builds the messages through one helper, Message, which fixes the wording around verb, role, name
 * and reason. CannotCreate and the CannotOpen without a reason examine the file when called, so
 * their reason describes it at that moment; the others pass on the caller's text.
 */
#include "common/file_messages.h"

#include <cerrno>
#include <cstring>

#include "common/file_tool.h"

namespace {

std::string Message(std::string_view verb, std::string_view role, const std::string& name,
                    std::string_view reason) {
  std::string text = "cannot ";
  text.append(verb).append(" the ").append(role).append(" \"").append(name).append("\": ");
  text.append(reason);
  return text;
}

}  // namespace

std::string CannotOpen(std::string_view role, const std::string& name) {
  return Message("open", role, name, FileProblem(name));
}

std::string CannotOpen(std::string_view role, const std::string& name, std::string_view reason) {
  return Message("open", role, name, reason);
}

std::string CannotCreate(std::string_view role, const std::string& name) {
  return Message("create", role, name, CreateProblem(name));
}

std::string CannotRead(std::string_view role, const std::string& name, std::string_view reason) {
  return Message("read", role, name, reason);
}

std::string CannotWrite(std::string_view role, const std::string& name, std::string_view reason) {
  return Message("write", role, name, reason);
}

// Call it right after the failure: later library calls, even a cleanup, may overwrite errno.
std::string StreamError() { return std::strerror(errno); }
