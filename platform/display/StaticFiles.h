#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace quarvel::display {

// How long a browser may keep a file without asking again.
enum class Caching {
    Never,      // the page itself: asked for anew every time
    Revalidate, // asked again each time, answered 304 while its ETag holds
    Forever,    // a content-hashed name: the bytes behind it never change
};

// Serves files with the bytes read once per process and kept until the file changes. A text file
// built with brotli and gzip copies next to it (<file>.br, <file>.gz) is served in the encoding the
// browser accepts; nothing is compressed per request. Each form carries an ETag, and a request
// that names it gets 304.
class StaticFiles {
public:
    // Answers with the file, or 404 when it is absent.
    void serve(const std::filesystem::path& file, Caching caching, const httplib::Request& request,
               httplib::Response& response);

    // The name esbuild gives a content-hashed file: "<name>-<8 capitals or digits>.<extension>".
    static bool isContentHashed(std::string_view fileName);
    // Whether an Accept-Encoding header value accepts the coding (a q of 0 refuses it).
    static bool accepts(std::string_view acceptEncoding, std::string_view coding);

private:
    struct Form {
        std::shared_ptr<const std::string> bytes;
        std::string etag;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
    };
    // The file's bytes as kept, read again when the file has changed; nothing when it is absent.
    std::optional<Form> form(const std::filesystem::path& file);

    std::mutex mutex_;
    std::map<std::filesystem::path, Form> forms_;
};

} // namespace quarvel::display
