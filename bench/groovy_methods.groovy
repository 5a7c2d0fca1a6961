// Lists the methods and constructors of Groovy files as Groovy's own compiler reads them (its
// syntax tree after conversion), for bench/argument_counts.js --listing: one line a
// definition and line it may be said to start on, FILE<TAB>LINE<TAB>NAME<TAB>KIND<TAB>PARAMETERS.
//
//   groovy bench/groovy_methods.groovy FILE... > methods.tsv
//   node bench/argument_counts.js --listing methods.tsv FOLDER dump.tsv
//
// What counts is what the function scan finds: a method or constructor with a body, of a class,
// trait, enum or script, inner classes too (a script's own run and main are generated and left
// out). LINE is each line from the definition's first annotation to its body's brace (the scan
// starts a function after its annotations); a closure is no function of its own and is not listed. A file
// the compiler rejects is named on standard error.
import org.codehaus.groovy.ast.ClassNode
import org.codehaus.groovy.ast.MethodNode
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.CompilerConfiguration
import org.codehaus.groovy.control.Phases

void list(String file, ClassNode c) {
  def members = c.methods.collect { [it, 'method'] } + c.declaredConstructors.collect { [it, 'constructor'] }
  for (pair in members) {
    MethodNode m = pair[0]
    if (m.lineNumber < 1 || m.code == null || m.isAbstract()) continue
    if (c.isScript() && (m.name == 'run' || m.name == 'main') && m.parameters.length <= 1 && m.lineNumber == c.lineNumber) continue
    // The compiler's line is that of the first annotation: the definition is written at each
    // line up to its body's, as the scan starts it after its annotations.
    int last = Math.max(m.lineNumber, m.code.lineNumber)
    for (int line = m.lineNumber; line <= last; ++line) {
      println "${file}\t${line}\t${pair[1] == 'constructor' ? c.nameWithoutPackage : m.name}\t${pair[1]}\t${m.parameters.length}"
    }
  }
}

for (file in args) {
  try {
    def unit = new CompilationUnit(new CompilerConfiguration())
    unit.addSource(new File(file))
    unit.compile(Phases.CONVERSION)
    unit.AST.modules.each { module -> module.classes.each { list(file, it) } }
  } catch (Throwable e) {
    System.err.println("unreadable: ${file}: ${e.message?.readLines()?.first()}")
  }
}
