#pragma once

#include "hotspots_lumora/languages/rust/rust_measure_counters.hpp"
