/*
 * Prints a recording file as a link, after parsing it to make sure that it is a recording and has
 * a header. Refusals go to stderr with status 2, so stdout carries nothing but the link.
 */
#include "app/ShareCommand.hpp"

#include <iostream>

#include "app/RunLink.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/services/ShortText.hpp"

int PrintRunLink(const std::filesystem::path& file) {
    const std::string name = engine::ShortText(file.string(), 200);
    const engine::FileBytes read = engine::ReadFileBytes(file, engine::kRecordingReadLimit);
    if (!read.bytes) {
        std::cerr << name << ": cannot read: " << read.error << "\n";
        return 2;
    }
    const auto run = engine::ReadRunNamed(*read.bytes, name);
    if (const auto* refusal = std::get_if<std::string>(&run)) {
        std::cerr << *refusal << "\n";
        return 2;
    }
    if (!std::get<engine::Recording>(run).header) {
        std::cerr << name
                  << ": line 1: no header; a recording of the one-line-per-frame form plays only "
                     "beside the data folder it was made with, so it makes no link\n";
        return 2;
    }
    // The link packs the file's bytes as they were read; the parsed run served only as the check.
    std::cout << RunLinkOf(*read.bytes) << "\n";
    return 0;
}
