#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

// A top-level window with a fixed, hand-placed layout.
//
// Show() loads a window that is not loaded yet, raising Load inside the call, and
// then shows it with its frame centred on the screen, or, where it is larger than
// the screen, with its frame's top left on the screen. Once placed, the window is
// the user's to move. Unload() closes it at once (the calling handler runs on),
// stops its timers and deletes it later; the close box unloads too. Under a Program
// the window tells it of both, and the program ends once no window is left loaded.
// Forms are always created with new and never given a parent.
class FrameWatch;

class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QSize clientSize);

    void Show();
    void Unload();
    bool Loaded() const { return loaded_; }

    // The frame that the window manager gave the window; none before it is framed, and
    // none where no window manager frames it.
    std::optional<QMargins> Frame() const { return frame_; }

    // The window's own picture, drawn unscaled at the top left of the client area.
    void SetPicture(const QPixmap &picture);

    // The tab order, by rising TabIndex; the first control that can take the focus
    // has it when the window opens.
    void SetTabIndexes(std::vector<std::pair<int, QWidget *>> controls);

signals:
    void Load();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeAtScreenCentre();
    void placeFramed(bool activated);
    void stopAwaitingFrame();

    QPixmap picture_;
    std::vector<QWidget *> tabOrder_;
    bool loaded_ = false;
    bool placed_ = false;
    // From the first show until the window manager has framed the window, or, with
    // none running to frame it, until it is first activated.
    bool awaitingFrame_ = false;
    bool windowManagerRunning_ = false;
    QPointer<FrameWatch> frameWatch_;
    std::optional<QMargins> frame_;
};
