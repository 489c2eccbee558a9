#pragma once
// The choices the template pages carry to the steps that create a file or save a template; they
// keep their last values between runs of the assistant.
#include <string>

namespace corvane::rasq::ui {

struct NewFileValues
{
    std::string TemplateFile; // chosen template's full path / base name of a template to save
    std::string NewFileExt;   // "HAM" or "HXM"
    std::string TemplateDesc;
    std::string NewFileName; // without extension
    std::string NewFileDir;  // as entered
};

} // namespace corvane::rasq::ui
