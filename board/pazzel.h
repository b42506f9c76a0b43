#pragma once

#include "board/exercisestate.h"
#include "toolkit/clock.h"
#include "toolkit/controlarray.h"
#include "toolkit/form.h"

#include <array>
#include <memory>

class Label;
class Line;
class PictureBox;
class PushButton;
class ScrollBar;
class TimerControl;

// The board: sixteen answer slots around the tool-box picture, the pool of caption
// strips under it with its scroll bar, the working-time clock and the check button.
class Pazzel : public Form
{
    Q_OBJECT

public:
    explicit Pazzel(std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());

    // The controls, as the handlers reach them.
    ControlArray<PictureBox> FullTitle; // the pool strips 0..15, and 16, a spare never shown
    ControlArray<PictureBox> Title;     // the answer slots
    ControlArray<Line> RedLine;         // one inside each slot, shown only during a failed check
    PictureBox *EmptyWhite = nullptr; // holds the blank strip for emptied slots; never shown
    PictureBox *Picture1 = nullptr;   // the tool box
    std::array<Line *, ExerciseState::stripCount> Lines{}; // Line1..Line16, joining the slots to the tool box
    ScrollBar *HScroll = nullptr;
    TimerControl *Timer1 = nullptr;
    PushButton *End = nullptr;
    Label *lbTimer = nullptr;

    const ExerciseState &State() const { return state_; }

    // Handlers.
    void LoadBoard();
    void BrowsePool();
    void PlaceStrip(int Index, PictureBox *source);
    void TickClock();
    void RebaseClock();
    void CheckAnswers();

private:
    void createControls();
    // Makes the strip at this pool position the visible one and records it as shown.
    void showPoolStripAt(int position);
    // Sets the pool's last position and HScroll's Max with it; lowering Max below the
    // scroll position runs BrowsePool inside the call.
    void setLastPoolPosition(int last);

    ExerciseState state_;
    std::shared_ptr<const Clock> clock_;
};
