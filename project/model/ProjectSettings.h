#pragma once
// Filled in with the project files.
struct ProjectSettings {
};
