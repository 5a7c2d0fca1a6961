// The fast paths of uml: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration uml_fast_paths({

},
// Served by their grammars alone.
{{"rsa-rte-model", "uml"}, {"rsa-rte-model-cohesion", "uml"}});

}  // namespace
