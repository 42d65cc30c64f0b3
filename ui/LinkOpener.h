#pragma once
// Opening web and mail addresses with the desktop; a failure says so with the address.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {
class Prompter;
}

// What opens an address; QDesktopServices by default, replaced in tests.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener DesktopUrlOpener();

// Opens address (a web page, or "mailto:..." for the mail client). When the desktop cannot open
// it, the user is told which address it was. False then.
bool OpenLink(const QString& address, platform::Prompter& prompter, const UrlOpener& opener = DesktopUrlOpener());

// The text of that message.
QString LinkFailedText(const QString& address);
