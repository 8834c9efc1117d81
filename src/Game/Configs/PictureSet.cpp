#include "Game/Configs/PictureSet.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Services/Resources.h"

namespace {

using nlohmann::json;

void ReadList(const json& document, const char* field, std::vector<PictureSet::Picture>& out,
              const std::string& source, std::vector<std::string>& errors)
{
    const auto list = document.find(field);
    if (list == document.end())
        return;
    if (!list->is_array())
    {
        errors.push_back(source + ": \"" + field + "\" must be an array");
        return;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const json& item = (*list)[i];
        const std::string where = source + ": " + field + " entry " + std::to_string(i + 1);
        if (!item.is_object() || !item.contains("emoji") || !item["emoji"].is_string() ||
            item["emoji"].get<std::string>().empty())
        {
            errors.push_back(where + ": needs a non-empty \"emoji\" text");
            continue;
        }
        PictureSet::Picture picture;
        picture.emoji = item["emoji"].get<std::string>();
        picture.name = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : picture.emoji;
        // Two tiles of different kinds must never look alike.
        if (!seen.insert(picture.emoji).second)
        {
            errors.push_back(where + " \"" + picture.name + "\": repeats an earlier picture");
            continue;
        }
        out.push_back(std::move(picture));
    }
}

} // namespace

PictureSet::Result PictureSet::Parse(const std::string& text, const std::string& source)
{
    Result result;
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        result.errors.push_back(source + ": expected a JSON object with a \"pictures\" array");
        return result;
    }
    if (const auto base = document.find("baseNumberSprites"); base != document.end())
    {
        if (base->is_number_integer() && base->get<long long>() >= 1 && base->get<long long>() <= 100000)
            result.set.baseNumberSprites = base->get<int>();
        else
            result.errors.push_back(source + ": \"baseNumberSprites\" must be a whole number of at least 1, not " +
                                    base->dump() + "; it stays " + std::to_string(result.set.baseNumberSprites));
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

PictureSet PictureSet::Load(const std::string& resourceName)
{
    const auto text = Engine::Resources::ReadText(resourceName);
    if (!text)
        return {};
    Result result = Parse(*text, resourceName);
    for (const auto& line : result.errors)
        Engine::Log::Error(line);
    return std::move(result.set);
}

std::vector<Engine::SpritePtr> PictureSet::Render(const std::vector<Picture>& list)
{
    std::vector<Engine::SpritePtr> sprites;
    sprites.reserve(list.size());
    for (const auto& picture : list)
        sprites.push_back(Engine::Fonts::EmojiSprite(picture.emoji));
    return sprites;
}
