// The fast paths of uml: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration uml_fast_paths({

},
// Served by their grammars alone.
{{"rsa-rte-model", "uml"}, {"rsa-rte-model-cohesion", "uml"}},
// The model files' reader (no grammar: an XML tree read by hand) is the row itself.
{.language = "uml", .files = {"uml/rsa_rte_model_parser.cpp", "uml/rsa_rte_model_parser.hpp", "uml/xml_tree.cpp",
                              "uml/xml_tree.hpp"}});

}  // namespace
