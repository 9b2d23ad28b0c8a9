#pragma once
// The release settings the program was built with (CMake's TAVLIN_VERSION,
// TAVLIN_UPDATE_URL, TAVLIN_UPDATE_PREFIX and TAVLIN_UPDATE_KEY). Every place
// that shows or sends the version reads it here.

#include <string_view>

namespace tavlin {

std::string_view program_version();      // "0.4.1"
std::string_view default_update_url();   // https, ending with "/"
std::string_view update_sign_prefix();   // six letters
std::string_view update_public_key();    // hexadecimal key blob; empty: every update is refused

}  // namespace tavlin
