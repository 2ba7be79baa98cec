#pragma once

#include "engine/loop/Routine.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "ui/text/ImageRe.h"
#include "ui/text/LocalizationParams.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The label of every screen: the toolkit's text, whose text can be a localisation term (translated
/// again whenever the language changes), whose font follows the settings' font for the language, whose
/// number forms allocate no new strings, whose inline "<quad name=.. />" tags become image children
/// (`isImgText`), and which can choose its own best size (`bestFitCN`). Main thread.
class TextRe : public dm::engine::ui::Text
{
public:
    /// Its Update places sprite tags only: a label joins the update walk once it first has some to place.
    using UpdateOnRequest = TextRe;

    struct TSpriteTag
    {
        int index = 0;  ///< the placeholder's character among the non-blank characters shown
        std::string name;
        dm::engine::scene::Vector3 position{};  ///< the placeholder's centre in the label's rect space
        bool active = true;
        float scale = 1.0f;
        float spsize = 0.0f;  ///< the placeholder's width
    };

    bool needLocalize = true;
    std::string localizeKey;
    float spriteYOffset = -0.1f;
    bool isImgText = false;
    dm::engine::scene::Ref<Quillmere::UI::LocalizationParams> localizationParams;
    std::vector<TSpriteTag> spriteTagList;
    std::vector<dm::engine::scene::Ref<ImageRe>> imageList;
    bool spriteTagChanged = false;
    bool bestFitCN = false;
    std::array<dm::engine::render::Vertex, 4> _tmpVerts{};

    /// The settings system's UI font for the current language (null: none yet). Set by the host.
    static void SetUiFontSource(std::function<std::shared_ptr<dm::engine::ui::Font>()> source);
    static const std::function<std::shared_ptr<dm::engine::ui::Font>()>& UiFontSource();

    /// The key's translation; an empty key shows nothing. A key equal to what is shown changes nothing
    /// but stays the label's term. An inactive label translates when it is next enabled.
    void SetText(const std::string& key);
    /// Not localised; the cached decimal string.
    void SetText(int num);
    void SetText(float num);
    void SetTextNoLocalization(const std::string& str);
    /// The key's translation (the key itself without one) with every placeholder filled by the value
    /// (itself translated when it is a term), shown through SetText(key).
    void SetText(const std::string& key, const std::string& ParamValue);
    void SetText(const std::string& key, const std::map<std::string, std::string>& param);
    void SetTextFix(const std::string& str, const std::string& prefix, const std::string& suffix);
    void SetParameterValue(const std::string& ParamName, const std::string& ParamValue);
    /// Font check, translation and (with inline sprites) the image children collected again.
    void RefreshText();
    int VisibleLines() const { return visibleLines_; }
    void SetVisibleLines(int lines) { visibleLines_ = lines; }

    /// Waits 0.01 s, then puts a blank before the character ahead of each line that starts with closing
    /// punctuation, so both move down together. One pass.
    dm::engine::loop::Routine IE_ClearUpExplainMode();
    /// Waits while the UI is rebuilding, then places the sprite images once.
    dm::engine::loop::Routine IE_reUpdateSpriteTagsPos();

    void DoLocalize();
    void CheckFontValid();
    void CheckImageText();
    void InitImageText();
    void ParseSpriteTag();
    /// Places the sprite images over their placeholders (the per-frame step).
    void UpdateSpriteTagsPos();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnPopulateMesh(dm::engine::ui::VertexHelper& vh) override;

private:
    void Show(const std::string& text);
    void OnFontChangeHandler(Quillmere::Core::EventData& ev);
    void UseFitSettings();

    int visibleLines_ = 0;
    int languageListener_ = 0;
    bool fontSubscribed_ = false;
    std::string parsedText_;
    bool parsed_ = false;
    std::uint64_t placedRevision_ = 0;
    std::string fitText_;
    dm::engine::ui::TextSettings fitSettings_;
    int fitSize_ = 0;
    bool fitEmpty_ = false;
    std::vector<dm::engine::render::Vertex> stream_;
};
