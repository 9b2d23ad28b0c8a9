/*
 * Turns four build-time macros into string views; the build must define them all, or this does not
 * compile.
 */
#include "app/build_settings.h"

namespace tavlin {

std::string_view program_version() { return TAVLIN_VERSION_TEXT; }
std::string_view default_update_url() { return TAVLIN_UPDATE_URL_TEXT; }
std::string_view update_sign_prefix() { return TAVLIN_UPDATE_PREFIX_TEXT; }
std::string_view update_public_key() { return TAVLIN_UPDATE_KEY_TEXT; }

}  // namespace tavlin
