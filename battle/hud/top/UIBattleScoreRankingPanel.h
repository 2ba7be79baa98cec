#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "battle/world/PlayerBattleRecordData.h"
#include "ui/text/ContentGroup.h"
#include "ui/text/TextRe.h"

#include <memory>
#include <vector>

/// One row of the score ranking: rank, player name and score over a coloured background.
class UIBattleScoreCell : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Image> background;
    dm::engine::scene::Ref<TextRe> txt_ranking;
    dm::engine::scene::Ref<TextRe> txt_player_name;
    dm::engine::scene::Ref<TextRe> txt_score;

    /// The three texts in `text`, the background in `back`; the name is shown as it is.
    void Show(int rank, const std::string& name, int score, dm::engine::render::Color text,
              dm::engine::render::Color back);
};

/// The PvP score ranking of the top bar: the best `rankNumer` records (more score first, then more
/// kills, then fewer deaths) in the team's or the others' colour, and the local player's own row with
/// its true place below them. Main thread.
class UIBattleScoreRankingPanel : public dm::engine::scene::Component
{
public:
    using Record = std::shared_ptr<PlayerBattleRecordData>;

    dm::engine::render::Color red_color{0.94f, 0.3f, 0.25f, 1.0f};
    dm::engine::render::Color blue_color{0.35f, 0.65f, 1.0f, 1.0f};
    dm::engine::render::Color self_color{1.0f, 0.85f, 0.3f, 1.0f};
    dm::engine::render::Color cell_backgroud_color{0.0f, 0.0f, 0.0f, 0.45f};
    dm::engine::render::Color self_cell_backgroud_color{0.3f, 0.22f, 0.0f, 0.6f};
    int rankNumer = 3;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> grouprect;
    dm::engine::scene::Ref<ContentGroup> group_rank;
    dm::engine::scene::Ref<UIBattleScoreCell> cell_self;

    /// The ranking order: true when `a` ranks before `b`.
    static bool RanksBefore(const PlayerBattleRecordData& a, const PlayerBattleRecordData& b);
    /// Sorts the records in place (equal records keep their order) and shows them.
    void ShowRanking(std::vector<Record>& list);
    void OnClose();
};
