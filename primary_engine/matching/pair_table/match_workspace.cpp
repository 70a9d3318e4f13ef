/*
 * Makes and frees workspaces; provideWorkspace stores the deleter along with the pointer and keeps
 * a workspace that is already there.
 */
#include "primary_engine/matching/pair_table/match_workspace.h"

#include <new>

namespace primary {

MatchWorkspace* allocMatchWorkspace() { return new (std::nothrow) MatchWorkspace; }

void freeMatchWorkspace(MatchWorkspace* workspace) { delete workspace; }

bool provideWorkspace(MatchParams& params) {
    if (!params.workspace) params.workspace = {allocMatchWorkspace(), freeMatchWorkspace};
    return params.workspace != nullptr;
}

}  // namespace primary
