#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The frame of the windows that move whole banks between the editor and the synthesizer: a
// caption line, a progress bar, a status line, a delay slider, Start and Close, in a fixed-size
// dialog with close and minimise boxes. Each window places the parts by its own layout, sets
// its slider's range and steps, adds its own delay readout and keeps its own transfer logic;
// the frame builds the parts, hands Start, Close and the slider to the window's handlers and
// makes every way of closing (Close, the close box, Escape) one close the window hears of.
class TransferWindow : public QDialog
{
public:
    // Where the parts stand, in the window's own coordinates.
    struct Places
    {
        QRect start;
        QRect status;
        QRect progress;
        QRect close;
        QRect caption;
        QRect delay;
    };

    QPushButton *startButton() const { return m_start; }
    QLabel *statusLine() const { return m_status; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *captionLine() const { return m_caption; }
    QSlider *delaySlider() const { return m_delay; }

protected:
    TransferWindow(const QString &title, QSize size, const Places &places, int progressMaximum);

    virtual void startPressed() = 0;
    virtual void closePressed() = 0;
    virtual void delayMoved() = 0;

    // Shows the caption; one that takes more than a line wraps, and the window grows by the
    // lines it adds (the parts below move down), so a long list of banks stays readable.
    void setCaption(const QString &text);
    // Gives the window the focus and runs it modally; returns when it has closed. The window is
    // not to be shown before: it becomes modal as the run shows it.
    void runModal();
    // The face of the status line and of a delay readout.
    static QFont lineFont();

    // Escape would reject the dialog, and Qt hides a rejected dialog without a close event:
    // it closes the window instead, so the window's own closing runs as for the close box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_caption = nullptr;
    QSlider *m_delay = nullptr;
    int m_captionHeight = 0;
};
