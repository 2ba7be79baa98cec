#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "lobby/base/widgets/ILItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILExchangeUINodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ILCharacterLvCfg;

namespace Quillmere::UI
{

/// The piece exchange dialogs: universal pieces into the pieces an upgrade needs, counted with a
/// slider, plus and minus, a number field and a toggle that fills in the shortfall. One request, then the
/// dialog closes. The hero form (`ILExchangeUI`) and the drawing form (`ILExchangemDrawingUI`) differ in
/// their source item, texts and request; both panels are the one "ExchangePanel" of the hero form's
/// layout. Main thread.
class ILExchangeBaseUI : public ILHookedWindow<ILDialog>, protected ExchangePanelNodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Destroy() override;

    /// Sets the number, bounded by the pieces held; moves the slider and the field.
    void SetNumStatus(std::int32_t n);
    void OnAdd();
    void OnSub();
    void OnSlider(float value);
    void OnEndEdit(const std::string& text);
    void OnToggle();
    void OnExchange();
    void OnClose();

    std::string FieldText() const;
    std::string TipText() const;
    std::int32_t Held() const { return genfcount; }
    bool Selected() const { return isSelected; }

protected:
    /// Fills the dialog for the target item and the count needed.
    void Fill(std::int32_t target, std::int32_t needed);
    virtual std::int32_t SourceItem() const = 0;
    virtual std::string_view ShortfallTerm() const = 0;
    virtual std::string_view WindowName() const = 0;
    virtual void ShowNames(std::int32_t source, std::int32_t target) = 0;
    /// The alert when nothing is to be converted.
    virtual std::string_view NothingTerm() const = 0;
    virtual void Send(std::int32_t target, std::int32_t count) = 0;

    std::int32_t targetItem = 0;

private:
    void OnSubscribe(bool on) override;
    void ShowSelected();
    std::optional<std::int32_t> Typed() const;
    std::int32_t Shortfall() const { return needcount - citemcount; }

    ILItemView genview;
    ILItemView exchangeview;
    std::int32_t genfcount = 0;
    std::int32_t needcount = 0;
    std::int32_t citemcount = 0;
    bool isSelected = false;
    int sliderListener_ = 0;
    int editListener_ = 0;
};

/// Universal hero pieces into one hero's pieces, "Common/ILExchangeUI".
class ILExchangeUI : public ILExchangeBaseUI
{
public:
    static constexpr std::string_view UINAME = "Common/ILExchangeUI";

    /// The hero's level row: its hero-piece cost is the target.
    void Show(const ILCharacterLvCfg& row);
    /// `Show` for a caller that names it: a null row leaves the dialog as it is.
    void ShowRow(const ILCharacterLvCfg* row);

    static void Define(dm::engine::module::ModuleDomain& domain);

protected:
    std::int32_t SourceItem() const override;
    std::string_view ShortfallTerm() const override { return "ROLE_EXCHANGE_PROMPT_1"; }
    std::string_view WindowName() const override { return UINAME; }
    void ShowNames(std::int32_t source, std::int32_t target) override;
    std::string_view NothingTerm() const override { return "ROLE_EXCHANGE_PROMPT_2"; }
    void Send(std::int32_t target, std::int32_t count) override;
};

/// Universal part pieces into a drawing, "Common/ILExchangemDrawingUI".
class ILExchangemDrawingUI : public ILExchangeBaseUI
{
public:
    static constexpr std::string_view UINAME = "Common/ILExchangemDrawingUI";

    void Show(std::int32_t itemId, std::int32_t needed);

    static void Define(dm::engine::module::ModuleDomain& domain);

protected:
    std::int32_t SourceItem() const override;
    std::string_view ShortfallTerm() const override { return "PART_UI_1"; }
    std::string_view WindowName() const override { return UINAME; }
    void ShowNames(std::int32_t source, std::int32_t target) override;
    std::string_view NothingTerm() const override;
    void Send(std::int32_t target, std::int32_t count) override;
};

}  // namespace Quillmere::UI
