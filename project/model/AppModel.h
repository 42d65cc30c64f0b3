#pragma once
// The one shared model of the editor: every subsystem reaches it by reference. No widget
// header may be included here or below.
#include "platform/PropertySet.h"
#include "project/model/AppEnvironment.h"
#include "project/model/D3DState.h"
#include "project/model/EditorState.h"
#include "project/model/PackList.h"
#include "project/model/PackageIndex.h"
#include "project/model/PhotoEntry.h"
#include "project/model/ProjectSettings.h"
#include "project/model/SongEntry.h"
#include "project/model/TextRects.h"
#include "project/model/TextStyle.h"
#include "project/model/ThumbCache.h"

struct AppModel {
    AppModel(); // the defaults a new user sees (ModelDefaults.cpp)

    AppEnvironment Env;
    EditorState Editor;
    ProjectSettings Settings;
    PhotoEntry Photos;
    SongEntry Songs;
    TextStyle Styles;
    TextRects Rects;
    PkgIndex Pkg;
    FrameTable Frames;
    PackList Pack;
    D3DState D3D;
    ThumbCache Thumbs;
    platform::PropertySet PropBag; // the one shared property set of every save, load and build
};
