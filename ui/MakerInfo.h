#pragma once
// The maker's addresses and credit lines shown by the About box and the new-version notice.
#include <QString>

namespace makerinfo {

inline QString WebSite() { return QStringLiteral("https://kovex.example.org/"); }
inline QString SupportEmail() { return QStringLiteral("support@kovex.example.org"); }
inline QString Produced() { return QStringLiteral("作者：Kovex 工作室"); }
inline QString Rights() { return QStringLiteral("版权所有 (C) Kovex 工作室，保留所有权利。"); }
inline QString DownloadSiteName() { return QStringLiteral("Kovex 下载站："); }
inline QString DownloadSitePage() { return QStringLiteral("https://download.kovex.example.org/velmora/"); }
inline QString MakerDownloadPage() { return QStringLiteral("https://kovex.example.org/download/"); }

} // namespace makerinfo
