#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

    // A form of a file made from its bytes (a picture with its words in a language), made once
    // per file version and name. `make` answers nullopt where the file stays as it is.
    struct Variant {
        std::string name;
        std::function<std::optional<std::string>(std::string_view)> make;
    };
    // Answers with the variant of the file (never a compressed copy), or 404 when it is absent.
    void serve(const std::filesystem::path& file, const Variant& variant, Caching caching,
               const httplib::Request& request, httplib::Response& response);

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
    std::optional<Form> variantForm(const std::filesystem::path& file, const Variant& variant);
    static void send(const Form& chosen, const char* coding, const std::filesystem::path& file,
                     Caching caching, const httplib::Request& request, httplib::Response& response);

    std::mutex mutex_;
    std::map<std::filesystem::path, Form> forms_;
    std::map<std::pair<std::filesystem::path, std::string>, Form> variants_;
};

} // namespace quarvel::display
