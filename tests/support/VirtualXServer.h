#pragma once

#include <QProcess>
#include <QString>

#include <string>

// A virtual X server (Xvfb) of the given size on a display number it picks itself, so that two
// tests starting at once never take the same one. It listens only on the abstract socket of its
// number, which every X client of this system tries first: it makes no socket and no socket
// folder in the temporary folder, which therefore stays as the run found it whatever other
// servers start and end beside it. It stops when it goes, and its lock file goes with it.
class VirtualXServer
{
public:
    VirtualXServer(int width, int height);
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer &) = delete;
    VirtualXServer &operator=(const VirtualXServer &) = delete;

    // Empty when the server runs; otherwise why not.
    const std::string &trouble() const { return m_trouble; }
    // ":N" while it runs, empty otherwise.
    const QString &display() const { return m_display; }
    int number() const { return m_number; }

    // Ends the server (as the destructor does); a later call does nothing.
    void stop();

private:
    QProcess m_server;
    QString m_display;
    int m_number = -1;
    std::string m_trouble;
};
