#include "ui/render/FadeGroup.h"

#include "engine/scene/GameObject.h"

namespace
{

void CollectUnder(dm::engine::scene::GameObject& go, std::vector<dm::engine::scene::Ref<Fade>>& out)
{
    for (const auto& c : go.Components())
    {
        if (auto* f = dynamic_cast<Fade*>(c.get()))
        {
            out.emplace_back(f);
        }
    }
    for (auto* child : go.GetTransform().Children())
    {
        CollectUnder(child->GetGameObject(), out);
    }
}

}  // namespace

void FadeGroup::Awake()
{
    RegisterEvent();
}

void FadeGroup::Start()
{
    if (!alwaysFindFades && onStartFindFades && !m_isStartFadesCollected)
    {
        CollectFades();
    }
}

void FadeGroup::OnDestroy()
{
    UnRegisterEvent();
}

void FadeGroup::RegisterEvent()
{
    for (auto& ref : m_fades)
    {
        Fade* f = ref.Get();
        if (f == nullptr)
        {
            continue;
        }
        Subscription s;
        s.fade = f;
        s.in = f->onFadeInComplete.AddListener([this] { OnFadeInComplete(); });
        s.out = f->onFadeOutComplete.AddListener([this] { OnFadeOutComplete(); });
        subscriptions_.push_back(s);
    }
}

void FadeGroup::UnRegisterEvent()
{
    for (auto& s : subscriptions_)
    {
        if (Fade* f = s.fade.Get())
        {
            f->onFadeInComplete.RemoveListener(s.in);
            f->onFadeOutComplete.RemoveListener(s.out);
        }
    }
    subscriptions_.clear();
}

void FadeGroup::CollectFades()
{
    m_isStartFadesCollected = true;
    UnRegisterEvent();
    m_fades.clear();
    CollectUnder(GetGameObject(), m_fades);
    RegisterEvent();
}

void FadeGroup::Prepare()
{
    if (!GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(true);
    }
    if (needCollect())
    {
        CollectFades();
    }
}

void FadeGroup::FadeIn(std::function<void()> onComplete)
{
    m_fadeInCompleteCount = 0;
    m_fadeInCompleteCallback = std::move(onComplete);
    Prepare();
    for (auto ref : std::vector<dm::engine::scene::Ref<Fade>>(m_fades))
    {
        if (Fade* f = ref.Get())
        {
            f->FadeIn();
        }
    }
}

void FadeGroup::FadeOut(std::function<void()> onComplete)
{
    m_fadeOutCompleteCount = 0;
    m_fadeOutCompleteCallback = std::move(onComplete);
    Prepare();
    for (auto ref : std::vector<dm::engine::scene::Ref<Fade>>(m_fades))
    {
        if (Fade* f = ref.Get())
        {
            f->FadeOut();
        }
    }
}

void FadeGroup::FadeInImmediately()
{
    m_fadeInCompleteCallback = {};
    Prepare();
    for (auto ref : std::vector<dm::engine::scene::Ref<Fade>>(m_fades))
    {
        if (Fade* f = ref.Get())
        {
            f->FadeInImmediately();
        }
    }
}

void FadeGroup::FadeOutImmediately()
{
    m_fadeOutCompleteCallback = {};
    Prepare();
    for (auto ref : std::vector<dm::engine::scene::Ref<Fade>>(m_fades))
    {
        if (Fade* f = ref.Get())
        {
            f->FadeOutImmediately();
        }
    }
}

void FadeGroup::HideImmidiately()
{
    GetGameObject().SetActive(false);
}

bool FadeGroup::hasIn() const
{
    for (const auto& ref : m_fades)
    {
        if (const Fade* f = ref.Get(); f != nullptr && f->isIn())
        {
            return true;
        }
    }
    return false;
}

bool FadeGroup::hasOut() const
{
    for (const auto& ref : m_fades)
    {
        if (const Fade* f = ref.Get(); f != nullptr && !f->isIn())
        {
            return true;
        }
    }
    return false;
}

void FadeGroup::OnFadeInComplete()
{
    ++m_fadeInCompleteCount;
    int able = 0;
    for (const auto& ref : m_fades)
    {
        if (const Fade* f = ref.Get(); f != nullptr && f->enableFadeIn)
        {
            ++able;
        }
    }
    if (m_fadeInCompleteCallback && m_fadeInCompleteCount >= able)
    {
        auto callback = std::move(m_fadeInCompleteCallback);
        m_fadeInCompleteCallback = {};
        callback();
    }
}

void FadeGroup::OnFadeOutComplete()
{
    ++m_fadeOutCompleteCount;
    int able = 0;
    for (const auto& ref : m_fades)
    {
        if (const Fade* f = ref.Get(); f != nullptr && f->enableFadeOut)
        {
            ++able;
        }
    }
    if (m_fadeOutCompleteCallback && m_fadeOutCompleteCount >= able)
    {
        auto callback = std::move(m_fadeOutCompleteCallback);
        m_fadeOutCompleteCallback = {};
        callback();
    }
}
