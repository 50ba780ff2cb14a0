#pragma once

#include <QApplication>

#include <thread>

// The Qt application of the editor: a failure thrown inside an event handler is caught here,
// reported through the application object (once per distinct text) and the event loop goes on.
class OrvaneApplication final : public QApplication
{
    Q_OBJECT
public:
    OrvaneApplication(int &argc, char **argv);
    ~OrvaneApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // Reads the font configuration while the editor opens; waited for at the end.
    std::thread m_fontConfiguration;
};
