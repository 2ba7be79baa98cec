#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// Text bound for analytics, made safe to leave the device: the value after any key that names a
/// secret ("token", "key", "secret", "password", "receipt", "session", "auth...", "cookie",
/// "deviceid", ...; followed by ":" or "="), every run of 24 or more key-like characters (hex, base64,
/// url-safe base64) and the user part of "user:pass@" in addresses become "***"; then the text is cut
/// to `maxBytes` on a UTF-8 boundary, with "…" when cut.
std::string RedactForAnalytics(std::string_view text, std::size_t maxBytes);

/// Whether a key names a secret: it starts with "auth", ends with one of the secret words above or
/// holds "token", "receipt", "signature", "password" or "secret" (case, "_", "-" and "." aside).
bool NamesSecret(std::string_view key);

}  // namespace Quillmere::Core
