/*
 * Shows a label's text as a localised term, a plain value, or rich text with inline sprites. The
 * setters record whether the text is a term and hand the final string to Show; RefreshText
 * translates the stored key again when the label is enabled or the language changes. With
 * isImgText, OnPopulateMesh parses the sprite tags, measures and hides their placeholder quads,
 * and raises spriteTagChanged. The next Update then moves the image children over those quads, so
 * measuring always comes before placing. With bestFitCN, the mesh is built from a layout whose
 * size UseFitSettings has chosen and cached.
 */
#include "ui/text/TextRe.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf8.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/StringExt.h"

#include "ui/text/UiTerms.h"

#include <charconv>
#include <string_view>

using dm::engine::scene::Vector3;
using dm::engine::ui::TextGenerator;
using dm::engine::ui::TextSettings;

namespace
{

// Holds the one font source shared by all labels. It starts as an empty std::function, which must
// not be called, so CheckFontValid tests it first.
std::function<std::shared_ptr<dm::engine::ui::Font>()>& FontSource()
{
    static std::function<std::shared_ptr<dm::engine::ui::Font>()> source;
    return source;
}

// Decides which characters ParseSpriteTag leaves out of its count. The zero-width space U+200B
// lies just past the U+2000 to U+200A range and so counts as a character.
bool IsWhiteSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
           c == U'\u0085' || c == U'\u00A0' || c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200A') ||
           c == U'\u2028' || c == U'\u2029' || c == U'\u202F' || c == U'\u205F' || c == U'\u3000';
}

// Drops the colour, size, bold and italic tags (and anything else starting "<b" or "<i" up to ">", as
// the label's strip rule has it).
std::u32string StripStyleTags(const std::u32string& text)
{
    // Matched as prefixes. None of them begins "<quad", so sprite tags survive the stripping and
    // reach ParseSpriteTag.
    static constexpr std::u32string_view kOpen[] = {U"<color", U"</color>", U"<size", U"</size>",
                                                    U"<b",     U"</b>",     U"<i",    U"</i>"};
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == U'<')
        {
            std::u32string_view rest(text.data() + i, text.size() - i);
            bool stripped = false;
            for (std::u32string_view open : kOpen)
            {
                if (!rest.starts_with(open))
                {
                    continue;
                }
                const std::size_t close = text.find(U'>', i);
                if (close == std::u32string::npos)
                {
                    // Without a closing bracket the "<" is ordinary text and is copied like any
                    // other character.
                    break;
                }
                // Stops on the ">" itself, since the loop's ++i steps past it. In "<b>Hi</b>" i
                // goes from 0 to 2 and copying resumes at "H".
                i = close;
                stripped = true;
                break;
            }
            if (stripped)
            {
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Reads a scale only if the whole value is a number: "1.5" gives 1.5, while "1.5x", " 2" and an
// empty value give 1. The non-ASCII check comes first because narrowing such a character to char
// would change it.
float ParseScale(std::u32string_view value)
{
    std::string ascii;
    for (char32_t c : value)
    {
        if (c > 0x7F)
        {
            return 1.0f;
        }
        ascii.push_back(static_cast<char>(c));
    }
    float out = 1.0f;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
    return ec == std::errc() && end == ascii.data() + ascii.size() ? out : 1.0f;
}

// The first " +scale=", " +size=", " +width=" or " +height=" in `content` at or after `from` (the
// spaces included), or npos.
std::size_t NextAttribute(std::u32string_view content, std::size_t from, std::size_t& valueStart,
                          std::u32string_view& attribute)
{
    static constexpr std::u32string_view kNames[] = {U"scale=", U"size=", U"width=", U"height="};
    for (std::size_t i = from; i < content.size(); ++i)
    {
        if (content[i] != U' ')
        {
            continue;
        }
        // Takes a run of spaces as a whole, so the name before it ends at the first space. For
        // "coin scale=1.5" searched from 1, the result is 4 and valueStart is 11.
        std::size_t k = i;
        while (k < content.size() && content[k] == U' ')
        {
            ++k;
        }
        for (std::u32string_view name : kNames)
        {
            if (content.substr(k).starts_with(name))
            {
                valueStart = k + name.size();
                attribute = name;
                return i;
            }
        }
        // The loop's ++i then lands on the first character after the run. k is at least i + 1
        // here, so the scan always moves forward.
        i = k - 1;
    }
    return std::u32string_view::npos;
}

}  // namespace

const std::function<std::shared_ptr<dm::engine::ui::Font>()>& TextRe::UiFontSource()
{
    return FontSource();
}

// Replaces the source without touching existing labels; each picks up the new font at its next
// CheckFontValid.
void TextRe::SetUiFontSource(std::function<std::shared_ptr<dm::engine::ui::Font>()> source)
{
    FontSource() = std::move(source);
}

// Names the base setter explicitly: this class's own SetText would take the value as a key and
// come back here through DoLocalize without end.
void TextRe::Show(const std::string& value)
{
    Text::SetText(value);
}

// Stores the key even when nothing is shown yet. On an inactive label the translation waits for
// OnEnable, whose RefreshText reads localizeKey; an empty key blanks the label at once, active or
// not.
void TextRe::SetText(const std::string& key)
{
    const bool wasSame = text == key;
    localizeKey = key;
    // A key equal to the text shown stays a term, so a later language change translates it.
    needLocalize = !key.empty();
    if (wasSame && !key.empty())
    {
        return;
    }
    if (key.empty())
    {
        Show(std::string());
        return;
    }
    if (GetGameObject().ActiveInHierarchy())
    {
        DoLocalize();
    }
}

// Clearing needLocalize is enough to keep a later refresh from replacing the number, because
// DoLocalize tests it before the key left in localizeKey.
void TextRe::SetText(int num)
{
    needLocalize = false;
    const std::string& s = StringExt::ToCacheString(num);
    if (s != text)
    {
        Show(s);
    }
}

void TextRe::SetText(float num)
{
    needLocalize = false;
    char buffer[32];
    // Writes the shortest digits that read back as the same float, so 0.1f shows as "0.1".
    // to_chars adds no terminator, hence the length taken from end; a failed conversion gives an
    // empty string.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, num);
    std::string_view s(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    if (s != text)
    {
        Show(std::string(s));
    }
}

// Also how link markup reaches the label from TextUnderline: with needLocalize off, a language
// change leaves the finished string alone.
void TextRe::SetTextNoLocalization(const std::string& str)
{
    needLocalize = false;
    if (str != text)
    {
        Show(str);
    }
}

void TextRe::SetText(const std::string& key, const std::string& ParamValue)
{
    std::string t = Quillmere::UI::UiTerms::Translate(key);
    if (t.empty() && !key.empty())
    {
        t = key;
    }
    const std::string value = Quillmere::UI::UiTerms::LocalizedValue(ParamValue);
    // The callback ignores the placeholder's name, so each one receives the same value. The filled
    // string goes in as the new key and shows as it is when it has no translation.
    SetText(Quillmere::UI::UiTerms::FillPlaceholders(t, [&](std::string_view) { return value; }));
}

void TextRe::SetText(const std::string& key, const std::map<std::string, std::string>& param)
{
    std::string t = Quillmere::UI::UiTerms::Translate(key);
    if (t.empty() && !key.empty())
    {
        t = key;
    }
    SetText(Quillmere::UI::UiTerms::FillPlaceholders(t,
                                                     [&](std::string_view name) -> std::optional<std::string>
                                                     {
                                                         // The map's default ordering cannot look up a
                                                         // string_view, so the name is copied into a string.
                                                         auto it = param.find(std::string(name));
                                                         if (it == param.end())
                                                         {
                                                             // Distinguishes a name missing from param from one
                                                             // whose value is empty.
                                                             return std::nullopt;
                                                         }
                                                         return Quillmere::UI::UiTerms::LocalizedValue(
                                                             it->second);
                                                     }));
}

// SetText runs first so that an active label's text already holds its result when it is wrapped: a
// term translated as "Shop" with "[" and "]" shows "[Shop]". Show leaves str, not the wrapped
// string, as the stored key.
void TextRe::SetTextFix(const std::string& str, const std::string& prefix, const std::string& suffix)
{
    SetText(str);
    Show(prefix + text + suffix);
}

void TextRe::SetParameterValue(const std::string& ParamName, const std::string& ParamValue)
{
    auto& params = KernoExt::GetOrAddComponent<Quillmere::UI::LocalizationParams>(GetGameObject());
    localizationParams = &params;
    params.SetParameterValue(ParamName, ParamValue, true);
}

// Runs on enable and on each language change while enabled. Collecting the image children again
// lets UpdateSpriteTagsPos reuse them instead of creating more.
void TextRe::RefreshText()
{
    CheckFontValid();
    DoLocalize();
    if (supportRichText && isImgText)
    {
        CheckImageText();
        InitImageText();
    }
}

// Does nothing once a plain-value setter has cleared needLocalize. A key without a translation is
// shown itself.
void TextRe::DoLocalize()
{
    if (!needLocalize || localizeKey.empty())
    {
        return;
    }
    std::string t = Quillmere::UI::UiTerms::Translate(localizeKey);
    Show(t.empty() ? localizeKey : t);
}

// A label set to Arial keeps it. Otherwise the shared source decides, and a missing source or a
// null font leaves the current one in place; the mesh is marked dirty only on a real change.
void TextRe::CheckFontValid()
{
    if (font && font->Name() == "Arial")
    {
        return;
    }
    auto& source = FontSource();
    std::shared_ptr<dm::engine::ui::Font> ui = source ? source() : nullptr;
    if (ui && ui != font)
    {
        font = std::move(ui);
        SetVerticesDirty();
    }
}

void TextRe::CheckImageText()
{
    // The lists are members here, so they always exist; nothing to make.
}

// Takes direct children in hierarchy order, whoever created them. That order matters, as
// imageList[i] later shows spriteTagList[i].
void TextRe::InitImageText()
{
    imageList.clear();
    for (dm::engine::scene::Transform* child : GetTransform().Children())
    {
        if (auto* image = child->GetGameObject().GetComponent<ImageRe>())
        {
            imageList.emplace_back(image);
        }
    }
}

// Finds each tag's index among the non-blank characters by subtracting a running discount from its
// raw position. In "Hi <quad name=coin /> x<quad name=gem />" the first tag is at 3 with one blank
// before it, so its index is 2. Its 18 characters count as one, adding 17; with one more blank the
// discount is 19, and the second tag at 23 gets index 4.
void TextRe::ParseSpriteTag()
{
    CheckImageText();
    spriteTagList.clear();
    const std::u32string stripped = StripStyleTags(dm::engine::ui::DecodeUtf8(text));
    static constexpr std::u32string_view kStart = U"<quad name=";
    static constexpr std::u32string_view kEnd = U" />";
    std::size_t discount = 0;
    std::size_t p = 0;
    std::size_t at = stripped.find(kStart);
    while (at != std::u32string::npos)
    {
        const std::size_t contentStart = at + kStart.size();
        // Searching from one past the start guarantees a name of at least one character.
        const std::size_t end = stripped.find(kEnd, contentStart + 1);
        if (end == std::u32string::npos)
        {
            break;
        }
        const std::u32string_view content(stripped.data() + contentStart, end - contentStart);
        std::size_t valueStart = 0;
        std::u32string_view attribute;
        // Starts at 1 so the first character always belongs to the name. With no attribute found,
        // first is npos and the whole content is the name.
        const std::size_t first = NextAttribute(content, 1, valueStart, attribute);
        TSpriteTag tag;
        tag.name = dm::engine::ui::EncodeUtf8(content.substr(0, first));
        // A scale counts only as the first attribute; after another one it is ignored and stays 1.
        // Its value ends where the next attribute begins, so "scale=1.5 width=20" yields "1.5".
        if (first != std::u32string_view::npos && attribute == U"scale=")
        {
            std::size_t nextValue = 0;
            std::u32string_view nextAttribute;
            const std::size_t next = NextAttribute(content, valueStart, nextValue, nextAttribute);
            tag.scale = ParseScale(content.substr(valueStart, next == std::u32string_view::npos
                                                                  ? std::u32string_view::npos
                                                                  : next - valueStart));
        }
        // Counts blanks only in the gap since the last tag, because blanks inside a tag are
        // already covered by its length.
        for (std::size_t k = p; k < at; ++k)
        {
            discount += IsWhiteSpace(stripped[k]) ? 1 : 0;
        }
        tag.index = static_cast<int>(at - discount);
        const std::size_t length = end + kEnd.size() - at;
        p = at + length;
        discount += length - 1;
        spriteTagList.push_back(std::move(tag));
        at = stripped.find(kStart, p);
    }
}

void TextRe::OnPopulateMesh(dm::engine::ui::VertexHelper& vh)
{
    if (isImgText)
    {
        if (!parsed_ || parsedText_ != text)
        {
            ParseSpriteTag();
            parsedText_ = text;
            parsed_ = true;
            // Forgets the last placement, so that any nonzero layout revision makes the new tags
            // be placed.
            placedRevision_ = 0;
        }
        Text::OnPopulateMesh(vh);
        vh.GetUIVertexStream(stream_);
        for (TSpriteTag& tag : spriteTagList)
        {
            // The stream holds two triangles, six vertices, per character: index 2 covers vertices
            // 12 to 17. A tag without a full set gets zero width, which shrinks its image to
            // nothing.
            const std::size_t first = 6 * static_cast<std::size_t>(tag.index);
            if (tag.index < 0 || first + 5 >= stream_.size())
            {
                tag.position = {};
                tag.spsize = 0.0f;
                continue;
            }
            // Vertices 0 and 2 are taken as opposite corners: x values of 10 and 30 give a centre
            // of 20 and a width of 20.
            const auto& a = stream_[first].position;
            const auto& b = stream_[first + 2].position;
            tag.position = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
            tag.spsize = b.x - a.x;
            tag.active = true;
            // Makes the placeholder transparent but keeps its quad, so the text around it still
            // leaves room for the image.
            for (std::size_t k = first; k < first + 6; ++k)
            {
                stream_[k].color = {0.0f, 0.0f, 0.0f, 0.0f};
            }
        }
        vh.AddUIVertexTriangleStream(stream_);
        // Placed in the next per-frame step, and only when the layout moved on.
        if (LayoutRevision() != placedRevision_)
        {
            placedRevision_ = LayoutRevision();
            spriteTagChanged = true;
            JoinUpdateWalk();
        }
        return;
    }
    if (bestFitCN)
    {
        // Must run before BuildMesh and the line count, which both depend on the layout chosen
        // here.
        UseFitSettings();
        BuildMesh(vh);
        visibleLines_ = static_cast<int>(layout_.lines.size());
        return;
    }
    Text::OnPopulateMesh(vh);
}

void TextRe::UseFitSettings()
{
    TextSettings s = Settings();
    s.bestFit = false;
    if (!resizeTextForBestFit)
    {
        Generate(s);
        return;
    }
    // A repaint with the same text and settings skips the search but still generates once, as the
    // mesh needs the layout. The comparison uses s before any trial size is put in.
    if (text == fitText_ && s == fitSettings_)
    {
        if (fitEmpty_)
        {
            layout_ = {};
            return;
        }
        TextSettings chosen = s;
        chosen.fontSize = fitSize_;
        Generate(chosen);
        return;
    }
    fitText_ = text;
    fitSettings_ = s;
    // With the maximum below the minimum the search has no size to try, so the label gets an empty
    // layout.
    fitEmpty_ = resizeTextMaxSize < resizeTextMinSize;
    if (fitEmpty_)
    {
        layout_ = {};
        return;
    }
    // The largest size at which every character of the text shows.
    for (int size = resizeTextMaxSize; size >= resizeTextMinSize; --size)
    {
        TextSettings trial = s;
        trial.fontSize = size;
        const auto& layout = Generate(trial);
        // Stored before the test, so when no size fits the smallest one tried remains. With limits
        // 20 and 10 and a text that first fits at 14, seven layouts are generated.
        fitSize_ = size;
        if (layout.characterCountVisible == layout.characterCountTotal)
        {
            break;
        }
    }
}

void TextRe::UpdateSpriteTagsPos()
{
    if (!isImgText || !spriteTagChanged)
    {
        return;
    }
    auto& world = GetWorld();
    auto* rect = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    const dm::engine::ui::Vector2 anchor =
        rect != nullptr ? rect->pivot : dm::engine::ui::Vector2{0.5f, 0.5f};
    // Adds images until there is one per tag. They start inactive and are switched on below;
    // surplus ones are switched off rather than destroyed, ready for a longer text.
    while (imageList.size() < spriteTagList.size())
    {
        auto& go = world.CreateGameObject({.name = "ImageRe"});
        auto& imageRect = go.AddComponent<dm::engine::ui::RectTransform>();
        auto& image = go.AddComponent<ImageRe>();
        image.raycastTarget = false;
        imageList.emplace_back(&image);
        KernoExt::SetParent(GetTransform(), {&go.GetTransform()});
        go.GetTransform().SetLocalRotation({});
        imageRect.anchorMin = imageRect.anchorMax = anchor;
        MonoUtils::SetActive(&go, false);
    }
    for (std::size_t i = imageList.size(); i-- > 0;)
    {
        ImageRe* image = imageList[i].Get();
        // An image destroyed elsewhere leaves an empty reference, and its slot stays until
        // InitImageText collects the children again.
        if (image == nullptr)
        {
            continue;
        }
        if (i < spriteTagList.size() && spriteTagList[i].active)
        {
            const TSpriteTag& tag = spriteTagList[i];
            MonoUtils::SetActive(image, true);
            KernoExt::SetSprite(*image, tag.name);
            // Must follow SetSprite and come before the size is read: the aspect ratio is taken
            // from the native size, which is then overwritten. A zero width counts as square to
            // avoid dividing by zero.
            image->SetNativeSize();
            auto& imageRect = image->GetRectTransform();
            const float w0 = imageRect.sizeDelta.x;
            const float aspect = w0 > 0.0f ? imageRect.sizeDelta.y / w0 : 1.0f;
            // For example, scale 1 and a 40-wide placeholder give w = 36; a 100 by 50 sprite is
            // then 18 high, and an offset of -0.1 lowers it by 1.8.
            const float w = tag.scale * tag.spsize * 0.9f;
            imageRect.anchorMin = imageRect.anchorMax = anchor;
            imageRect.sizeDelta = {w, w * aspect};
            const float h = w * aspect;
            // Anchored at the label's pivot, the anchored position is the local position.
            imageRect.anchoredPosition = {tag.position.x, tag.position.y + h * spriteYOffset};
        }
        else
        {
            MonoUtils::SetActive(image, false);
        }
    }
    spriteTagChanged = false;
}

void TextRe::Update()
{
    // Most labels have no sprite tags to place: their frame ends here, without the call.
    if (isImgText && spriteTagChanged)
    {
        UpdateSpriteTagsPos();
    }
}

dm::engine::loop::Routine TextRe::IE_reUpdateSpriteTagsPos()
{
    // The toolkit rebuilds inside the frame's UI step, never while a task runs; one frame makes sure
    // the mesh of this frame has been built.
    co_await dm::engine::loop::WaitFrame();
    UpdateSpriteTagsPos();
}

dm::engine::loop::Routine TextRe::IE_ClearUpExplainMode()
{
    co_await MonoUtils::wfs_z_z_one;
    static constexpr std::u32string_view kPunctuation = U"！？，。《》）：“‘、；+";
    auto isPunctuation = [](char32_t c) { return kPunctuation.find(c) != std::u32string_view::npos; };
    const auto& layout = Generate();
    std::u32string chars = dm::engine::ui::DecodeUtf8(text);
    // Goes from the last line up so that an inserted blank never shifts the source positions of
    // lines still to come. The first line is left out, having no line before it.
    for (std::size_t l = layout.lines.size(); l-- > 1;)
    {
        const auto first = static_cast<std::size_t>(layout.lines[l].startCharIdx);
        if (first >= layout.characters.size())
        {
            continue;
        }
        const auto s = static_cast<std::size_t>(layout.characters[first].sourceIndex);
        // With a line starting at the comma of "AB，C", s is 2 and the blank goes in at 1, giving
        // "A B，C". Nothing is inserted when the character before is punctuation too.
        if (s >= 1 && s < chars.size() && isPunctuation(chars[s]) && !isPunctuation(chars[s - 1]))
        {
            chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(s - 1), U' ');
        }
    }
    Show(dm::engine::ui::EncodeUtf8(chars));
}

// Font changes are followed from here until OnDestroy, even while disabled, whereas the language
// listener lives only between OnEnable and OnDisable.
void TextRe::Awake()
{
    Quillmere::Core::EventsManager::Subscrib(
        Quillmere::Define::EventDefine::ON_FONT_CHANGE,
        Quillmere::Core::EventsManager::EventHandler::Bind<&TextRe::OnFontChangeHandler>(this));
    fontSubscribed_ = true;
}

void TextRe::OnEnable()
{
    languageListener_ = Quillmere::UI::UiTerms::AddChangeListener([this] { RefreshText(); });
    // Catches up on language changes and keys set while the label was inactive.
    RefreshText();
}

void TextRe::OnDisable()
{
    Quillmere::UI::UiTerms::RemoveChangeListener(languageListener_);
    languageListener_ = 0;
}

void TextRe::OnDestroy()
{
    // Awake may never have run, in which case there is nothing to remove. The binding must name
    // the same method and object as the one in Awake.
    if (fontSubscribed_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(
            Quillmere::Define::EventDefine::ON_FONT_CHANGE,
            Quillmere::Core::EventsManager::EventHandler::Bind<&TextRe::OnFontChangeHandler>(this));
        fontSubscribed_ = false;
    }
}

void TextRe::OnFontChangeHandler(Quillmere::Core::EventData&)
{
    CheckFontValid();
}
