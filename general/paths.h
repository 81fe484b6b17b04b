// DOS path helpers: a path cut into drive, directory, name and extension,
// and a free 8.3 name in the directory of a path.
#pragma once

#include <string>

namespace general {

void SplitPath(const std::string& path, std::string& drive, std::string& directory, std::string& name,
               std::string& extension);

// The path of a file that does not exist yet, made from `path` as NAME_n.EXT
// with the name cut so that it keeps 8 characters; "" when every candidate is
// taken. Errors other than "File not found" while probing end the program.
std::string UniqueFileName(const std::string& path);

}  // namespace general
