/*
 * Turns address text into a URL, passes it to a replaceable opener and shows a message when that
 * fails.
 */
#include "ui/LinkOpener.h"

#include "platform/Prompter.h"

#include <QDesktopServices>

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString LinkFailedText(const QString& address) { return QStringLiteral("无法打开这个地址：\r%1").arg(address); }

bool OpenLink(const QString& address, platform::Prompter& prompter, const UrlOpener& opener)
{
    // fromUserInput also accepts an address without a scheme, so a bare host name becomes an http
    // URL.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isValid() && !url.isEmpty() && opener && opener(url))
        return true;
    prompter.Message(LinkFailedText(address), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QString());
    return false;
}
