/*
 * Routes notices to three columns, drives them on real time and closes the window when they are
 * empty. Init binds an AlertView to each named child of the window canvas and gives it a factory
 * for extra message objects. The show calls pick a column by type, Tick advances the columns and
 * then counts what is left, and Destroy returns them to their pool. Number alerts also restart one
 * particle effect that is made on first use and kept until Destroy.
 */
#include "ui/system/AlertUI.h"

#include "engine/scene/World.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilScene.h"

#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "ui/windows/WindowManager.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using Quillmere::Define::AlertType;

namespace
{

// Another message object like the column's template, built from the window's template (the canvas
// toolkit copies trees from templates only); the rest of that instance goes at once.
GameObject* MakeMessage(AlertView& column)
{
    GameObject* root = column.root.Get();
    auto* templates = WindowManager::Services().templates;
    if (root == nullptr || templates == nullptr)
    {
        return nullptr;
    }
    GameObject* copy = templates->Instantiate("Panel/" + std::string(AlertUI::UINAME), nullptr);
    if (copy == nullptr)
    {
        return nullptr;
    }
    // The path is relative to the fresh window copy, for example "Top/template" for the column
    // named Top.
    GameObject* message = ExtensionUtil::FindGo(copy->GetTransform(), root->Name() + "/template");
    if (message != nullptr)
    {
        // The message must move under the live column before the copy is destroyed, or it would go
        // with it. It stays inactive until GetTextView hands it out.
        message->GetTransform().SetParent(&root->GetTransform(), false);
        message->SetActive(false);
    }
    copy->GetWorld().DestroyImmediate(*copy);
    return message;
}

std::shared_ptr<AlertView> MakeColumn(dm::engine::ui::Canvas* canvas, const char* name, int maxCount)
{
    auto view = Quillmere::Resource::ObjectPool<AlertView>::GetObj();
    GameObject* column = canvas != nullptr ? ExtensionUtil::FindGo(canvas->GetTransform(), name) : nullptr;
    if (column == nullptr)
    {
        BDebug::LogError(std::string("AlertUI: no column ") + name);
        // The view is returned without Init, so it has no message objects and no factory; a later
        // alert to it logs an error and shows nothing.
        return view;
    }
    view->Init(*column, AlertUI::ALERT_DURATION, maxCount);
    view->makeMessage = &MakeMessage;
    return view;
}

}  // namespace

void AlertUI::Init(BaseWindow& win)
{
    BaseDialog::Init(win);
    top_view = MakeColumn(windowRoot.Get(), "Top", 3);
    bottom_view = MakeColumn(windowRoot.Get(), "Bottom", 3);
    // With a limit of one, this column keeps reusing its template as the message and has no need
    // of the factory.
    numberJump_view = MakeColumn(windowRoot.Get(), "NumberJump", 1);
    showAnimation = false;
}

AlertView* AlertUI::ViewOf(AlertType type)
{
    switch (type)
    {
        case AlertType::Top:
            return top_view.get();
        case AlertType::Bottom:
            return bottom_view.get();
        case AlertType::NumberJump:
            return numberJump_view.get();
    }
    BDebug::LogError("AlertUI: no column " + std::to_string(static_cast<int>(type)) + "; shown at the top");
    return top_view.get();
}

void AlertUI::ShowAlert(const std::string& text, AlertType type)
{
    if (AlertView* view = ViewOf(type))
    {
        view->ShowAlert(text);
    }
}

void AlertUI::ShowNumberAlert(int start, int end, const std::string& prefix, const std::string& suffix,
                              AlertType type)
{
    if (AlertView* view = ViewOf(type))
    {
        view->ShowNumberAlert(start, end, prefix, suffix);
    }
    // The effect plays whichever column was chosen. It comes after the alert because showing a
    // number in the NumberJump column switches on the template object that the effect hangs under.
    PlayNumberEffect();
}

void AlertUI::PlayNumberEffect()
{
    if (!numberJumpEffect)
    {
        dm::engine::scene::Transform* parent =
            numberJump_view != nullptr ? numberJump_view->GetTemplateTransform() : nullptr;
        const auto& resolve = Quillmere::Define::PathDefine::PrefabsPathHandler;
        const std::string path = resolve ? resolve(NUMBER_JUMP_EFFECT) : std::string();
        auto* effect =
            parent != nullptr && !path.empty() ? ResUtil::Spawn<GameObject>(path, true, parent) : nullptr;
        // Covers a missing template, an empty path and a failed spawn. Past this check parent is
        // known to be non-null, since nothing is spawned without one.
        if (effect == nullptr)
        {
            if (!numberEffectMissing_)
            {
                BDebug::LogWarning("AlertUI: the number effect " + std::string(NUMBER_JUMP_EFFECT) +
                                   " did not load");
                // Silences repeats of the warning only; the next number alert still tries to load
                // the effect again.
                numberEffectMissing_ = true;
            }
            return;
        }
        Util::AddParent(parent->GetGameObject(), *effect);
        numberJumpEffect = effect->GetComponent<Quillmere::Tool::ParticlePlayData>();
        if (auto* play = numberJumpEffect.Get(); play != nullptr && windowRoot)
        {
            // One above the window's own canvas, so the particles draw over the notice.
            play->SetSortingOrder(windowRoot->sortingOrder + 1);
        }
    }
    if (auto* play = numberJumpEffect.Get())
    {
        // Stopping first makes a second alert restart an effect that is still running.
        play->Stop();
        play->Play(false);
    }
}

int AlertUI::ShowCount() const
{
    int n = 0;
    for (const auto* view : {top_view.get(), bottom_view.get(), numberJump_view.get()})
    {
        n += view != nullptr ? view->ShowCount() : 0;
    }
    return n;
}

void AlertUI::Tick()
{
    BaseDialog::Tick();
    auto* canvas = windowRoot.Get();
    // Real time: notices keep their pace while the game is slowed or paused.
    const float dt = canvas != nullptr ? canvas->GetWorld().Time().unscaledDeltaTime : 0.0f;
    for (auto* view : {top_view.get(), bottom_view.get(), numberJump_view.get()})
    {
        if (view != nullptr)
        {
            view->Tick(dt);
        }
    }
    // Counted after the columns have ticked, so the window closes in the same tick that releases
    // the last notice. A window that has been given no notice by its first tick closes then too.
    if (ShowCount() < 1)
    {
        WindowManager::CloseTopDialogByName(std::string(UINAME));
    }
}

void AlertUI::Destroy()
{
    // The effect reference and the warning flag are cleared so that a reused window object makes
    // its own effect and can warn again.
    numberJumpEffect = nullptr;
    numberEffectMissing_ = false;
    for (auto* view : {&top_view, &bottom_view, &numberJump_view})
    {
        Quillmere::Resource::ObjectPool<AlertView>::Recycle(std::move(*view));
        // Leaves the member null whatever Recycle does with its argument, so ViewOf and ShowCount
        // find no column that is back in the pool.
        view->reset();
    }
    BaseDialog::Destroy();
}

}  // namespace Quillmere::UI
