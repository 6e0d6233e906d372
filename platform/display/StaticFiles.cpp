/*
 * Answers HTTP requests for files out of memory, choosing between the plain bytes, a compressed
 * copy beside the file and a form made from its bytes. Both serve() overloads end in send(): one
 * gets its bytes from form(), the other from variantForm(), which itself starts from form(). The
 * two maps are shared between calls under mutex_, and an entry counts only while its modification
 * time and size match what the disk reports. Bytes are held by shared_ptr, so an answer still
 * being sent keeps them when the entry is replaced.
 */
#include "platform/display/StaticFiles.h"

#include "platform/display/RequestHead.h"

#include <array>
#include <fstream>
#include <httplib.h>
#include <sstream>

namespace quarvel::display {
namespace {

std::string contentType(const std::filesystem::path& file) {
    static const std::pair<const char*, const char*> types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".mp4", "video/mp4"},
    };
    // The comparison is case-sensitive: a file ending in .PNG gets the generic type at the end.
    const auto extension = file.extension().string();
    for (const auto& [ext, type] : types) {
        if (extension == ext) {
            return type;
        }
    }
    return "application/octet-stream";
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Nullopt means the file could not be opened; an empty file gives an empty string.
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// FNV-1a: the same bytes give the same tag in every run, so a browser's tag outlives a restart.
std::string entityTag(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the tag would differ between platforms.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string tag = "\"";
    // Writes sixteen hex digits, highest first, then the length: no bytes at all give
    // "cbf29ce484222325-0", with the quotes as part of the tag.
    for (int shift = 60; shift >= 0; shift -= 4) {
        tag += digits[(hash >> shift) & 0xf];
    }
    tag += '-' + std::to_string(bytes.size()) + '"';
    return tag;
}

// Calls `each` with every comma-separated item of a header value, trimmed.
template <typename Each>
void forEachItem(std::string_view list, Each each) {
    // "gzip, br" gives "gzip", then "br". An empty list gives no call, and a trailing comma adds
    // no empty item.
    while (!list.empty()) {
        const auto comma = list.find(',');
        each(trimmed(list.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
}

bool matchesTag(std::string_view ifNoneMatch, const std::string& tag) {
    bool matched = false;
    forEachItem(ifNoneMatch, [&](std::string_view item) {
        // The weak mark is dropped, so W/"x" matches "x". Splitting at commas is fine for the tags
        // made here, which hold only hex digits, a dash and a decimal length.
        if (item.starts_with("W/")) {
            item.remove_prefix(2);
        }
        matched = matched || item == "*" || item == tag;
    });
    return matched;
}

const char* cacheControl(Caching caching) {
    switch (caching) {
    case Caching::Never:
        return "no-store";
    case Caching::Revalidate:
        return "no-cache";
    case Caching::Forever:
        return "public, max-age=31536000, immutable";
    }
    // Reached only by a value outside the enumerators; it gets the strictest answer.
    return "no-store";
}

struct Coding {
    const char* name;      // as Accept-Encoding and Content-Encoding name it
    const char* extension; // of the copy next to the file
};
// The order is the preference: brotli is tried first when a browser accepts both, whatever q
// values it gives them.
constexpr std::array<Coding, 2> kCodings{{{"br", ".br"}, {"gzip", ".gz"}}};

} // namespace

bool StaticFiles::isContentHashed(std::string_view fileName) {
    const auto dot = fileName.find('.');
    // In "main-AB12CD34.js" the first dot is at 13, the dash at 4 and the hash at 5 to 12. A dot
    // below 10 leaves no room for a name before the dash, so "-AB12CD34.js" is refused.
    if (dot == std::string_view::npos || dot < 10 || fileName[dot - 9] != '-') {
        return false;
    }
    for (std::size_t i = dot - 8; i < dot; ++i) {
        const char c = fileName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

bool StaticFiles::accepts(std::string_view acceptEncoding, std::string_view coding) {
    bool accepted = false;
    forEachItem(acceptEncoding, [&](std::string_view item) {
        const auto semicolon = item.find(';');
        if (!equalsIgnoringCase(trimmed(item.substr(0, semicolon)), coding)) {
            return;
        }
        // Each item naming the coding overwrites the result, so the last one decides. A "*" item
        // is compared as plain text and accepts neither brotli nor gzip.
        accepted = true;
        if (semicolon != std::string_view::npos) {
            const auto parameter = trimmed(item.substr(semicolon + 1));
            if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
                const auto value = parameter.substr(2);
                // Only a value made of zeros and dots refuses: "0" and "0.000" do, while "0.001"
                // has a 1 and accepts.
                accepted = value.find_first_not_of("0.") != std::string_view::npos;
            }
        }
    });
    return accepted;
}

std::optional<StaticFiles::Form> StaticFiles::form(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto modified = std::filesystem::last_write_time(file, error);
    // file_size would clear an error left by last_write_time, so it is skipped after one and the
    // check below sees either failure.
    const auto size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    // The lock is held through the read, so simultaneous requests for a new file read it once and
    // the later ones find it kept.
    std::lock_guard lock(mutex_);
    if (const auto kept = forms_.find(file);
        kept != forms_.end() && kept->second.modified == modified && kept->second.size == size) {
        return kept->second;
    }
    auto bytes = readFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    // The time and size were taken before the read. If the file changes in between, the entry
    // carries the old stamp and the next call reads it again.
    Form read{nullptr, entityTag(*bytes), modified, size};
    read.bytes = std::make_shared<const std::string>(std::move(*bytes));
    forms_.insert_or_assign(file, read);
    return read;
}

void StaticFiles::serve(const std::filesystem::path& file, Caching caching,
                        const httplib::Request& request, httplib::Response& response) {
    std::error_code error;
    // The plain file must exist even when a compressed copy would be sent: a leftover .br alone
    // answers 404.
    if (!std::filesystem::is_regular_file(file, error)) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    const auto acceptEncoding = request.get_header_value("Accept-Encoding");
    std::optional<Form> chosen;
    const char* coding = nullptr;
    for (const auto& candidate : kCodings) {
        if (accepts(acceptEncoding, candidate.name)) {
            auto encoded = file;
            // Appends to the name without a separator: app.js becomes app.js.br.
            encoded += candidate.extension;
            if ((chosen = form(encoded))) {
                coding = candidate.name;
                break;
            }
        }
    }
    // No accepted copy was found, so coding is still null and the plain bytes go out. The file can
    // vanish after the check above, hence the second 404.
    if (!chosen && !(chosen = form(file))) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    send(*chosen, coding, file, caching, request, response);
}

std::optional<StaticFiles::Form> StaticFiles::variantForm(const std::filesystem::path& file,
                                                          const Variant& variant) {
    // form() takes mutex_ itself and the mutex is not recursive, so this call must come before the
    // lock below.
    const auto base = form(file);
    if (!base) {
        return std::nullopt;
    }
    auto key = std::make_pair(file, variant.name);
    {
        std::lock_guard lock(mutex_);
        if (const auto kept = variants_.find(key); kept != variants_.end() &&
                                                   kept->second.modified == base->modified &&
                                                   kept->second.size == base->size) {
            return kept->second;
        }
    }
    // Runs without the lock, so a slow make holds up no other request. Two threads may both make
    // the same variant; the later result replaces the earlier, and both answers stay valid. When
    // make declines, nothing is kept and the next call asks it again.
    auto made = variant.make ? variant.make(*base->bytes) : std::nullopt;
    if (!made) {
        return base;
    }
    // The time and size are those of the base file, not of the made bytes, because the lookup
    // above compares them with the base.
    Form changed{nullptr, entityTag(*made), base->modified, base->size};
    changed.bytes = std::make_shared<const std::string>(std::move(*made));
    std::lock_guard lock(mutex_);
    variants_.insert_or_assign(std::move(key), changed);
    return changed;
}

void StaticFiles::serve(const std::filesystem::path& file, const Variant& variant, Caching caching,
                        const httplib::Request& request, httplib::Response& response) {
    const auto chosen = variantForm(file, variant);
    if (!chosen) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    send(*chosen, nullptr, file, caching, request, response);
}

void StaticFiles::send(const Form& chosen, const char* coding, const std::filesystem::path& file,
                       Caching caching, const httplib::Request& request,
                       httplib::Response& response) {
    // Set before the tag check so that a 304 carries these headers too.
    response.set_header("Cache-Control", cacheControl(caching));
    response.set_header("ETag", chosen.etag);
    response.set_header("Vary", "Accept-Encoding");
    if (matchesTag(request.get_header_value("If-None-Match"), chosen.etag)) {
        response.status = 304;
        return;
    }
    if (coding != nullptr) {
        response.set_header("Content-Encoding", coding);
    }
    // The type comes from the plain file's name, so a .js.br copy is still sent as JavaScript.
    const auto type = contentType(file);
    if (chosen.bytes->empty()) {
        response.set_content("", type);
        return;
    }
    // A provider of known length: the library sends the bytes as they are, never compressed again.
    response.set_content_provider(
        chosen.bytes->size(), type,
        [bytes = chosen.bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // The lambda owns a share of the bytes, as the library calls it after send() has
            // returned.
            return sink.write(bytes->data() + offset, length);
        });
}

} // namespace quarvel::display
