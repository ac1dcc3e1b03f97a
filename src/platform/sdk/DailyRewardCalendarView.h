#pragma once
// The rewards package's calendar screen, drawn over the game: the seven days of the week with
// their prizes (claimed, today's, still to come), the claim button, a line saying when the next
// prize comes, and the timed rewards with the time each one still needs. It reads the package
// again every frame. While it shows it holds the pointer, the focus and Escape (or B), which
// closes it like its Close button; closed, it is destroyed. The focused button is framed; the
// arrows go from CLAIM down to the timed rewards and on to CLOSE, and the focus never stays on
// a button that is off (a claimed prize hands it to the next button that works).

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

class Button;
class DailyRewardsSdk;
class Image;
class Selectable;
class Text;

class DailyRewardCalendarView : public Component {
    PR_COMPONENT(DailyRewardCalendarView, Component)
public:
    // Above the game's canvases, below the ads.
    static constexpr int SortingOrder = 29000;

    static DailyRewardCalendarView* Open(DailyRewardsSdk& rewards);

    void Claim();
    void ClaimTimed(int index);
    void Close();

    int Day() const { return day; }
    bool Claimable() const { return claimable; }
    const std::string& Status() const { return status; }

    void Update() override;
    void OnDestroy() override;

private:
    struct Tile {
        Ref<Image> face;
        Ref<Text> state;
    };
    struct Timed {
        Ref<Text> wait;
        Ref<Button> claim;
    };
    void Refresh();
    void LinkNeighbours();
    void KeepFocusWorking();
    // The timed CLAIM that works nearest the one at `centre`, leaving out the one at `skip`.
    Selectable* NearestTimed(int centre, int skip) const;
    // Where the focus goes from `from` when it is off: the next button that works.
    Selectable* Working(const Selectable* from) const;
    void ReleaseInterface();

    DailyRewardsSdk* rewards = nullptr;
    std::vector<Tile> tiles;
    std::vector<Timed> timed;
    Ref<Button> claimButton;
    Ref<Button> closeButton;
    Ref<Text> statusText;
    int day = 0;
    bool claimable = false;
    std::string status;
    std::string lastResult; // what the latest claim said, until the state changes
    EventConnection back;
};
