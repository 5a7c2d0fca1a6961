# Lists the method definitions of Ruby files as Ruby's own parser (Ripper) reads them, for
# bench/argument_counts.js --listing: one line a definition, FILE<TAB>LINE<TAB>NAME<TAB>KIND<TAB>
# PARAMETERS, KIND `def` or `defs` (def self.x / def obj.x), LINE the line of the name.
#
# PARAMETERS counts what the argument rules count: each parameter of the head once, whatever
# its kind (plain, optional, *rest, post-rest, keyword, **opts, &blk), the anonymous *, ** and &
# too, a destructuring (a, b) as one, the forwarding ... as one, and **nil as none (it declares
# that no keywords are taken). A method defined inside another's body (def obj.m(x) in a method)
# is part of the body it stands in, as the scan reads it: its parameters count for the method
# around it, and it has no line of its own.
#
#   ruby bench/ruby_methods.rb FILE... > methods.tsv
#
# A file the parser rejects is named on standard error.
require 'ripper'

def parameter_count(params)
  params = params[1] if params.is_a?(Array) && params[0] == :paren
  return 0 unless params.is_a?(Array) && params[0] == :params

  _, required, optional, rest, post, keywords, keyword_rest, block = params
  count = Array(required).size + Array(optional).size + Array(post).size + Array(keywords).size
  count += 1 if rest.is_a?(Array) && rest != [] && rest[0] != :excessed_comma
  # `...` stands where **opts would, and its implied block is no parameter of its own.
  count += 1 if keyword_rest.is_a?(Array)
  count += 1 if block.is_a?(Array)
  count
end

def first_line(node)
  return nil unless node.is_a?(Array)
  return node[2][0] if node[0].is_a?(Symbol) && node[0].to_s.start_with?('@') && node[2].is_a?(Array)

  node.each do |child|
    line = first_line(child)
    return line if line
  end
  nil
end

# The parameters of the definitions inside `node`, each written as a line unless it stands
# inside another definition.
def nested_parameters(node, file, outer)
  return 0 unless node.is_a?(Array)

  case node[0]
  when :def
    name, params, body = node[1], node[2], node[3]
    line = name[2][0]
    kind = 'def'
  when :defs
    target, name, params, body = node[1], node[3], node[4], node[5]
    line = first_line(target) || name[2][0]
    kind = 'defs'
  else
    return node.sum { |child| nested_parameters(child, file, outer) }
  end
  count = parameter_count(params) + nested_parameters(body, file, true)
  puts [file, line, name[1], kind, count].join("\t") unless outer
  count
end

ARGV.each do |file|
  tree = Ripper.sexp(File.read(file, encoding: 'UTF-8'))
  if tree.nil?
    warn "#{file}: not parsed"
    next
  end
  nested_parameters(tree, file, false)
rescue StandardError => e
  warn "#{file}: #{e.message}"
end
