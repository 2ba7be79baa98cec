#pragma once

/// The three lobby lists that their systems reorder for good when they start: every later reader of the
/// whole list sees the new order. Each sort is stable.
class ILListOrder
{
public:
    ILListOrder() = delete;

    /// The breakthrough chapters ("Chapter") by `sort`, ascending.
    static void SortChapterList();
    /// The challenge chapters ("ChallengeChapter") by `ID`, ascending.
    static void SortChallengeChapterList();
    /// The guide steps ("Guide") by `groupId`, then `serialNumber`, both ascending.
    static void SortGuideList();
};
