// The fast paths of terraform: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration terraform_fast_paths({

},
// Served by their grammars alone.
{{"terraform-functions", "terraform"}, {"terraform-parser", "terraform"}});

}  // namespace
