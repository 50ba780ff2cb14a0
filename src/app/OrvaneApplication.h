#pragma once

#include <QApplication>

// The Qt application of the editor: a failure thrown inside an event handler is caught here,
// reported through the application object (once per distinct text) and the event loop goes on.
class OrvaneApplication final : public QApplication
{
    Q_OBJECT
public:
    OrvaneApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
