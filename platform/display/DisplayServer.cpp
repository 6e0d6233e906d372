#include "platform/display/DisplayServer.h"

#include "platform/display/RequestBody.h"
#include "platform/display/RequestGuard.h"
#include "platform/display/StaticFiles.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/PictureTexts.h"
#include "platform/foundation/Resources.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <list>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <utility>

namespace quarvel::display {
namespace {

constexpr auto kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; "
    "frame-src https://www.youtube-nocookie.com; media-src 'self'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

constexpr std::size_t kKeptCommands = 64;
// Patches kept for pages a few versions behind; a page further behind gets the whole window.
constexpr std::size_t kKeptPatches = 32;
// A browser opens up to six connections to one host; a second tab keeps its own.
constexpr std::size_t kBrowserConnections = 8;
// How often an open stream looks whether its page has gone.
constexpr auto kStreamCheck = std::chrono::milliseconds(200);
constexpr auto kStreamKeepAlive = std::chrono::seconds(15);

// A relative URL path is safe when no segment is empty, "." or ".." and no byte is a backslash or
// a control character.
bool isSafeRelativePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const auto segment =
            path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    for (const char c : path) {
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Answers a refused request and ends its connection: what it sent after its head is never read
// as a request.
void refuseAndClose(HttpConnectionServer& server, httplib::Response& response, int status,
                    std::string message) {
    server.closeAfterResponse();
    response.set_header("Connection", "close");
    response.status = status;
    response.set_content(std::move(message), "text/plain; charset=utf-8");
}

std::optional<std::string> header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    return request.get_header_value(name);
}

// One Server-Sent Event; every line of the payload gets its own "data:" prefix.
std::string serverSentEvent(std::string_view type, std::string_view payload) {
    std::string out = "event: ";
    out.append(type).append("\n");
    std::size_t start = 0;
    while (start <= payload.size()) {
        const auto end = payload.find('\n', start);
        out.append("data: ").append(payload.substr(start, end - start)).append("\n");
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    out.append("\n");
    return out;
}

ConnectionLimits withWorkers(ConnectionLimits limits, std::size_t maxStreams) {
    limits.workers = maxStreams + kBrowserConnections;
    return limits;
}

} // namespace

struct DisplayServer::State {
    explicit State(DisplayConfig c)
        : config(std::move(c)), resources(config.resourcesRoot), strings(resources),
          guard(config.token, config.port), server(withWorkers(config.limits, config.maxStreams)) {}

    DisplayConfig config;
    platform::Resources resources;
    platform::Strings strings; // the pictures' words, in the language a page asks for
    RequestGuard guard;
    HttpConnectionServer server;
    std::thread thread;
    std::filesystem::path clientFolder; // the bundled client
    StaticFiles files;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::string snapshot;
    std::function<std::string()> makeSnapshot; // writes `snapshot` when first asked for
    std::uint64_t version = 0;
    std::deque<std::pair<std::uint64_t, std::string>> patches;  // (version, JSON), consecutive
    std::deque<std::pair<std::uint64_t, std::string>> commands; // (sequence, JSON)
    std::uint64_t nextCommand = 1;
    std::list<std::uint64_t> openStreams; // oldest first
    std::uint64_t nextStream = 1;
    bool stopping = false;
    std::function<void(EventBatch)> handler;

    // The newest whole snapshot; call with the mutex held.
    const std::string& currentSnapshot() {
        if (makeSnapshot) {
            snapshot = std::exchange(makeSnapshot, nullptr)();
        }
        return snapshot;
    }
    void publish(std::string snapshotJson, std::function<std::string()> make,
                 std::string patchJson);

    void configureRoutes();
    // The image of the resources with this name, or 404.
    void serveImage(const std::string& name, const httplib::Request& request,
                    httplib::Response& response);
    void openStream(httplib::Response& response);
};

void DisplayServer::State::serveImage(const std::string& name, const httplib::Request& request,
                                      httplib::Response& response) {
    const auto file = name.empty() ? std::nullopt : resources.image(name);
    if (!file) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    // A picture's words are written in English; asked for in a language that has a string
    // table, it shows them in that language.
    const auto language = platform::Strings::normalizedLanguage(request.get_param_value("lang"));
    if (file->extension() != ".svg" || language.empty() ||
        language == platform::Strings::fallbackLanguage ||
        !resources.path(language, "json", "strings")) {
        files.serve(*file, Caching::Revalidate, request, response);
        return;
    }
    const StaticFiles::Variant variant{
        language, [this, language](std::string_view svg) {
            return platform::translatedPictureTexts(
                svg, [&](std::string_view text) { return strings.localized(text, language); });
        }};
    files.serve(*file, variant, Caching::Revalidate, request, response);
}

void DisplayServer::State::openStream(httplib::Response& response) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex);
        id = nextStream++;
        openStreams.push_back(id);
        while (openStreams.size() > config.maxStreams) {
            openStreams.pop_front(); // its provider sees it is gone and ends
        }
    }
    changed.notify_all();
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Accel-Buffering", "no");
    auto sentVersion = std::make_shared<std::uint64_t>(0);
    auto sentCommand = std::make_shared<std::uint64_t>(0);
    {
        std::lock_guard lock(mutex);
        *sentCommand = nextCommand - 1; // only commands sent after the page opened
    }
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, id, sentVersion, sentCommand](std::size_t, httplib::DataSink& sink) {
            std::string out;
            {
                std::unique_lock lock(mutex);
                const auto isOpen = [&] {
                    return std::find(openStreams.begin(), openStreams.end(), id) !=
                           openStreams.end();
                };
                const auto hasNews = [&] {
                    return stopping || !isOpen() || version > *sentVersion ||
                           (!commands.empty() && commands.back().first > *sentCommand);
                };
                // Wakes now and then without news, to end at once when the page has gone.
                const auto keepAliveAt = std::chrono::steady_clock::now() + kStreamKeepAlive;
                while (!changed.wait_for(lock, kStreamCheck, hasNews)) {
                    lock.unlock();
                    const bool gone = server.clientGone();
                    lock.lock();
                    if (gone) {
                        return false;
                    }
                    if (std::chrono::steady_clock::now() >= keepAliveAt) {
                        out = ": keep-alive\n\n";
                        break;
                    }
                }
                if (!out.empty()) {
                    // nothing new: only the keep-alive comment
                } else if (stopping || !isOpen()) {
                    return false;
                } else {
                    if (version > *sentVersion) {
                        // Only what changed when every patch since the page's version is kept.
                        const bool patchable = *sentVersion > 0 && !patches.empty() &&
                                               patches.front().first <= *sentVersion + 1 &&
                                               patches.back().first == version;
                        if (patchable) {
                            for (const auto& [patchVersion, patch] : patches) {
                                if (patchVersion > *sentVersion) {
                                    out += serverSentEvent("snapshot", patch);
                                }
                            }
                        } else {
                            out += serverSentEvent("snapshot", currentSnapshot());
                        }
                        *sentVersion = version;
                    }
                    for (const auto& [sequence, command] : commands) {
                        if (sequence > *sentCommand) {
                            out += serverSentEvent("command", command);
                            *sentCommand = sequence;
                        }
                    }
                }
            }
            return sink.write(out.data(), out.size());
        },
        [this, id](bool) {
            std::lock_guard lock(mutex);
            openStreams.remove(id);
        });
}

void DisplayServer::State::configureRoutes() {
    server.set_payload_max_length(config.maxBodyBytes);
    server.set_keep_alive_max_count(1000);
    // Address reuse only, so a restart binds past old connections; the library's default shares
    // the port, and two processes would then both answer on it.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Content-Security-Policy", kContentSecurityPolicy);
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("Referrer-Policy", "no-referrer");
            RequestInfo info{request.method,
                             request.path,
                             header(request, "Host"),
                             header(request, "Origin"),
                             header(request, "X-Quarvel-Token"),
                             header(request, "Cookie"),
                             request.has_param("token")
                                 ? std::optional<std::string>(request.get_param_value("token"))
                                 : std::nullopt};
            if (const auto rejection = guard.check(info)) {
                refuseAndClose(server, response, rejection->status, rejection->message);
                return httplib::Server::HandlerResponse::Handled;
            }
            // The library would read the body of any other method whole into memory.
            if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
                response.set_header("Allow", "GET, HEAD, POST");
                refuseAndClose(server, response, 405, "method not allowed");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

    const auto page = [this](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("token") && request.get_param_value("token") == guard.token()) {
            response.set_header("Set-Cookie", guard.sessionCookie());
        }
        // The built page names the content-hashed bundle; the source page serves an unbuilt client.
        const auto built = clientFolder / "index.html";
        std::error_code error;
        files.serve(std::filesystem::exists(built, error) ? built : config.webRoot / "index.html",
                    Caching::Never, request, response);
    };
    server.Get("/", page);
    server.Get("/index.html", page);

    server.Get("/events", [this](const httplib::Request&, httplib::Response& response) {
        openStream(response);
    });

    // Bodies are read here, into pages that are given back when the request is done, and no
    // further than the limit after decoding (a compressed body can be far larger than its bytes
    // on the wire). A refused body is not kept; the connection then ends.
    const auto refuse = [this](httplib::Response& response, int status, std::string message) {
        refuseAndClose(server, response, status, std::move(message));
    };
    server.Post("/event", [this, refuse](const httplib::Request&, httplib::Response& response,
                                         const httplib::ContentReader& readBody) {
        RequestBody body(config.maxBodyBytes);
        const bool whole = readBody(
            [&body](const char* data, std::size_t size) { return body.append(data, size); });
        if (body.overLimit()) {
            refuse(response, 413,
                   "the request body is larger than " + std::to_string(config.maxBodyBytes) +
                       " bytes");
            return;
        }
        if (!whole) {
            refuse(response, 400, "the request body could not be read whole");
            return;
        }
        auto parsed = parseEventBatch(body.view());
        if (auto* error = std::get_if<InputEventError>(&parsed)) {
            response.status = 400;
            response.set_content(error->message, "text/plain; charset=utf-8");
            return;
        }
        std::function<void(EventBatch)> current;
        {
            std::lock_guard lock(mutex);
            current = handler;
        }
        if (current) {
            current(std::move(std::get<EventBatch>(parsed)));
        }
        response.status = 204;
    });
    // Any other post is refused before its body is read.
    server.Post(".*",
                [refuse](const httplib::Request&, httplib::Response& response,
                         const httplib::ContentReader&) { refuse(response, 404, "not found"); });

    // Static files: the client's bundle and the shipped images.
    clientFolder = config.webRoot / "dist";
    // Images are asked for by name, as the views name them; the resources decide the file.
    server.Get(R"(/images/([^/]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   serveImage(request.matches[1].str(), request, response);
               });
    // Browsers ask for it whatever icon the page names.
    server.Get("/favicon.ico",
               [this](const httplib::Request& request, httplib::Response& response) {
                   serveImage(config.appIcon, request, response);
               });
    server.Get(R"(/app/(.+))", [this](const httplib::Request& request,
                                      httplib::Response& response) {
        const auto relative = request.matches[1].str();
        if (!isSafeRelativePath(relative)) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        const auto file = clientFolder / std::filesystem::path(relative);
        files.serve(file,
                    StaticFiles::isContentHashed(file.filename().string()) ? Caching::Forever
                                                                           : Caching::Revalidate,
                    request, response);
    });
}

DisplayServer::DisplayServer(DisplayConfig config) {
    if (config.token.empty()) {
        config.token = makeLaunchToken();
    }
    state_ = std::make_unique<State>(std::move(config));
}

DisplayServer::~DisplayServer() {
    stop();
}

std::variant<std::uint16_t, StartError> DisplayServer::start() {
    auto& s = *state_;
    s.configureRoutes();
    int port = 0;
    if (s.config.port == 0) {
        port = s.server.bind_to_any_port("127.0.0.1");
    } else {
        port = s.server.bind_to_port("127.0.0.1", s.config.port) ? s.config.port : -1;
    }
    if (port <= 0) {
        return StartError{"cannot listen on 127.0.0.1:" + std::to_string(s.config.port) +
                          " (is another Quarvel running? try --port 0)"};
    }
    s.server.widenBacklog();
    s.config.port = static_cast<std::uint16_t>(port);
    s.guard.setPort(s.config.port);
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // stop() only ends a server that is already listening; wait until it is, so a quick stop
    // cannot leave the thread in accept() for ever.
    for (int i = 0; i < 2000 && !s.server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return s.config.port;
}

void DisplayServer::stop() {
    auto& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.changed.notify_all();
    s.server.stop();
    if (s.thread.joinable()) {
        s.thread.join();
    }
    s.server.closeConnections();
}

std::string DisplayServer::pageUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->config.port) +
           "/?token=" + state_->guard.token();
}

const std::string& DisplayServer::token() const {
    return state_->guard.token();
}

void DisplayServer::setEventHandler(std::function<void(EventBatch)> handler) {
    std::lock_guard lock(state_->mutex);
    state_->handler = std::move(handler);
}

void DisplayServer::State::publish(std::string snapshotJson, std::function<std::string()> make,
                                   std::string patchJson) {
    {
        std::lock_guard lock(mutex);
        snapshot = std::move(snapshotJson);
        makeSnapshot = std::move(make);
        ++version;
        if (patchJson.empty()) {
            patches.clear();
        } else {
            patches.emplace_back(version, std::move(patchJson));
            while (patches.size() > kKeptPatches) {
                patches.pop_front();
            }
        }
    }
    changed.notify_all();
}

void DisplayServer::publishSnapshot(std::string snapshotJson, std::string patchJson) {
    state_->publish(std::move(snapshotJson), nullptr, std::move(patchJson));
}

void DisplayServer::publishSnapshot(std::function<std::string()> makeSnapshot,
                                    std::string patchJson) {
    state_->publish({}, std::move(makeSnapshot), std::move(patchJson));
}

void DisplayServer::sendCommand(std::string commandJson) {
    {
        std::lock_guard lock(state_->mutex);
        state_->commands.emplace_back(state_->nextCommand++, std::move(commandJson));
        while (state_->commands.size() > kKeptCommands) {
            state_->commands.pop_front();
        }
    }
    state_->changed.notify_all();
}

std::string DisplayServer::snapshot() const {
    std::lock_guard lock(state_->mutex);
    return state_->currentSnapshot();
}

std::uint64_t DisplayServer::snapshotVersion() const {
    std::lock_guard lock(state_->mutex);
    return state_->version;
}

std::size_t DisplayServer::openStreamCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->openStreams.size();
}

} // namespace quarvel::display
