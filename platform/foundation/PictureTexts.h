#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::platform {

// An SVG picture with the words it shows in another language: every text of its text, tspan,
// textPath and title elements (each run of characters between two tags, without the spaces
// around it) is put through `translate`, and its spaces are kept around the answer. Shapes,
// styles and symbols stay as they are. nullopt when the bytes are no well-formed XML.
std::optional<std::string>
translatedPictureTexts(std::string_view svg,
                       const std::function<std::string(std::string_view)>& translate);

} // namespace quarvel::platform
