#include "Game/Configs/PictureSet.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

namespace {

using nlohmann::json;

void ReadList(const json& document, const char* field, std::vector<PictureSet::Picture>& out, const std::string& source,
              std::vector<std::string>& errors) {
    const auto list = document.find(field);
    if (list == document.end()) return;
    if (!list->is_array()) {
        errors.push_back(source + ": \"" + field + "\" must be an array");
        return;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string where = source + ": " + field + " entry " + std::to_string(i + 1);
        if (!item.is_object() || !item.contains("emoji") || !item["emoji"].is_string() ||
            item["emoji"].get<std::string>().empty()) {
            errors.push_back(where + ": needs a non-empty \"emoji\" text");
            continue;
        }
        PictureSet::Picture picture;
        picture.emoji = item["emoji"].get<std::string>();
        picture.name =
            item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : picture.emoji;
        // Two tiles of different kinds must never look alike.
        if (!seen.insert(picture.emoji).second) {
            errors.push_back(where + " \"" + picture.name + "\": repeats an earlier picture");
            continue;
        }
        out.push_back(std::move(picture));
    }
}

} // namespace

PictureSet::Result PictureSet::Parse(const std::string& text, const std::string& source) {
    Result result;
    std::string why;
    const json document = Engine::ParseJson(text, why);
    if (document.is_discarded() || !document.is_object()) {
        result.errors.push_back(source + ": expected a JSON object with a \"pictures\" array" +
                                (why.empty() ? "" : " (" + why + ")"));
        return result;
    }
    if (const auto base = document.find("baseNumberSprites"); base != document.end()) {
        if (base->is_number_integer() && base->get<long long>() >= 1 && base->get<long long>() <= 100000)
            result.set.baseNumberSprites = base->get<int>();
        else
            result.errors.push_back(source + ": \"baseNumberSprites\" must be a whole number of at least 1, not " +
                                    Engine::DescribeJson(*base) + "; it stays " +
                                    std::to_string(result.set.baseNumberSprites));
    }
    ReadList(document, "pictures", result.set.pictures, source, result.errors);
    ReadList(document, "alternative", result.set.alternative, source, result.errors);
    const int count = static_cast<int>(result.set.pictures.size());
    if (count < result.set.baseNumberSprites)
        result.errors.push_back(source + ": " + std::to_string(count) + " pictures are fewer than the " +
                                std::to_string(result.set.baseNumberSprites) +
                                " a game starts with; boards use fewer kinds");
    return result;
}

PictureSet PictureSet::Load(const std::string& resourceName) {
    const auto text = Engine::Resources::ReadText(resourceName);
    if (!text) return {};
    Result result = Parse(*text, resourceName);
    for (const auto& line : result.errors) Engine::Log::Error(line);
    return std::move(result.set);
}

// Without the emoji font every picture would be the same grey stand-in; drawn shapes in eight
// forms and eight colours keep 64 kinds apart so that the board stays playable.
Engine::SpritePtr PictureSet::StandIn(int index, const std::string& name) {
    using Engine::Color;
    static const Color colours[] = {Color(0.86f, 0.16f, 0.16f), Color(0.95f, 0.50f, 0.05f), Color(0.80f, 0.65f, 0.0f),
                                    Color(0.15f, 0.60f, 0.20f), Color(0.0f, 0.60f, 0.65f),  Color(0.15f, 0.35f, 0.85f),
                                    Color(0.55f, 0.20f, 0.75f), Color(0.45f, 0.30f, 0.20f)};
    const int form = index % 8;
    const Color colour = colours[(index / 8) % 8];
    return Engine::Sprite::Draw(
        128, 128,
        [form, colour](Engine::Pixmap& p) {
            switch (form) {
            case 0: p.FillCircle(64, 64, 48, colour); break;
            case 1: p.FillRoundedRect(20, 20, 88, 88, 14, colour); break;
            case 2: p.StrokeRoundedRect(16, 16, 96, 96, 48, 16, colour); break;
            case 3: p.StrokeRoundedRect(20, 20, 88, 88, 8, 14, colour); break;
            case 4:
                p.FillRect(52, 16, 24, 96, colour);
                p.FillRect(16, 52, 96, 24, colour);
                break;
            case 5:
                for (int k = 0; k < 3; ++k) p.FillRect(16, 22 + k * 32, 96, 18, colour);
                break;
            case 6:
                p.FillCircle(38, 64, 24, colour);
                p.FillCircle(90, 64, 24, colour);
                break;
            default:
                for (int k = 0; k < 4; ++k)
                    p.FillCircle(38.0f + static_cast<float>(k % 2) * 52, 38.0f + static_cast<float>(k / 2) * 52, 20,
                                 colour);
                break;
            }
        },
        name);
}

std::vector<Engine::SpritePtr> PictureSet::Render(const std::vector<Picture>& list) {
    std::vector<Engine::SpritePtr> sprites;
    sprites.reserve(list.size());
    const bool haveFont = !Engine::Fonts::Find(Engine::FontKind::Emoji).empty();
    if (!haveFont && !list.empty()) Engine::Log::Error("Pictures: no emoji font; the tiles show drawn shapes instead");
    for (std::size_t i = 0; i < list.size(); ++i)
        sprites.push_back(haveFont ? Engine::Fonts::EmojiSprite(list[i].emoji)
                                   : StandIn(static_cast<int>(i), list[i].name));
    return sprites;
}
