#pragma once

#include <filesystem>
#include <optional>

#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/RuntimeCore.hpp"
#include "platform/services/DataFolder.hpp"

// The runtime settings the command line asks for, with the data folder resolved (the platform's
// own folder when the command line names none, ./data when there is none either).
engine::RuntimeConfig CoreConfig(const engine::RunOptions& options,
                                 const engine::UserDataFolder& platformFolder = {});
