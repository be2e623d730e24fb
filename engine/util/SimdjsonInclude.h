#pragma once

// simdjson for the engine's own files. Its inline parser checks the
// library's own invariants with assert() at every step of a document; the
// project keeps assert() on in every build for its own code, so here the
// library's are compiled out and ours are put back after it.
#ifndef NDEBUG
#define NDEBUG
#define MURKLE_ASSERT_WAS_ON
#endif
#include <simdjson.h>
#ifdef MURKLE_ASSERT_WAS_ON
#undef NDEBUG
#undef MURKLE_ASSERT_WAS_ON
#include <cassert>
#endif
