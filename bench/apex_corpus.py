#!/usr/bin/env python3
"""Writes a folder of Apex classes and test classes of the kinds a business application holds
(services with queries and DML, triggers' handlers, selectors, controllers with properties,
test classes with runs of assertions), for measuring the Apex rows where no real Apex package
is at hand. The same seed gives the same files.

    bench/apex_corpus.py FOLDER [CLASSES (120)] [SEED (1)]
"""
import os
import random
import sys

OBJECTS = ["Account", "Contact", "Opportunity", "Case", "Lead", "Order__c", "Invoice__c", "Shipment__c"]
FIELDS = ["Name", "Status__c", "Amount", "StageName", "Industry", "OwnerId", "CloseDate", "Priority"]
TYPES = ["String", "Integer", "Decimal", "Boolean", "Id", "Date", "List<String>", "Map<Id, SObject>", "Set<Id>"]


def condition(rng):
    f = rng.choice(FIELDS)
    parts = [rng.choice([f"rec.{f} != null", f"String.isBlank(rec.{f})", f"count > {rng.randint(1, 50)}",
                         f"ids.contains(rec.Id)", f"rec.{f} == '{rng.choice(['Open', 'Closed', 'New'])}'"])
             for _ in range(rng.choice([1, 1, 1, 2, 3]))]
    return rng.choice([" && ", " || "]).join(parts)


def statements(rng, depth, n):
    out = []
    pad = "        " + "    " * depth
    for _ in range(n):
        kind = rng.random()
        if depth < 3 and kind < 0.2:
            out.append(f"{pad}if ({condition(rng)}) {{")
            out += statements(rng, depth + 1, rng.randint(1, 3))
            if rng.random() < 0.5:
                out.append(f"{pad}}} else if ({condition(rng)}) {{")
                out += statements(rng, depth + 1, 1)
            if rng.random() < 0.4:
                out.append(f"{pad}}} else {{")
                out += statements(rng, depth + 1, 1)
            out.append(f"{pad}}}")
        elif depth < 3 and kind < 0.3:
            o = rng.choice(OBJECTS)
            out.append(f"{pad}for ({o} rec : [SELECT Id, {rng.choice(FIELDS)} FROM {o} WHERE Id IN :ids]) {{")
            out += statements(rng, depth + 1, rng.randint(1, 3))
            out.append(f"{pad}}}")
        elif depth < 2 and kind < 0.35:
            out.append(f"{pad}try {{")
            out += statements(rng, depth + 1, 2)
            out.append(f"{pad}}} catch (DmlException e) {{")
            out.append(f"{pad}    System.debug(LoggingLevel.ERROR, e.getMessage());")
            out.append(f"{pad}}}")
        elif kind < 0.45:
            out.append(f"{pad}count = count > 0 ? count - 1 : {rng.randint(0, 9)};")
        elif kind < 0.6:
            o = rng.choice(OBJECTS)
            out.append(f"{pad}List<{o}> rows = [SELECT Id FROM {o} WHERE {rng.choice(FIELDS)} = :value LIMIT 200];")
        elif kind < 0.7:
            out.append(f"{pad}update records;")
        else:
            out.append(f"{pad}result.add(helper.{rng.choice(['apply', 'merge', 'format', 'lookup'])}(rec, count));")
    return out


def method(rng, name, test=False):
    if test:
        lines = ["    @IsTest", f"    static void {name}() {{", "        Test.startTest();"]
        lines += statements(rng, 0, rng.randint(1, 3))
        lines.append("        Test.stopTest();")
        for _ in range(rng.randint(1, 6)):
            lines.append(rng.choice([
                f"        System.assertEquals({rng.randint(0, 9)}, rows.size(), 'row count');",
                "        System.assert(result != null);",
                f"        System.assertNotEquals(null, rec.{rng.choice(FIELDS)});",
                "        Assert.areEqual(expected, actual);"]))
        lines.append("    }")
        return lines
    params = ", ".join(f"{rng.choice(TYPES)} p{i}" for i in range(rng.randint(0, 4)))
    ret = rng.choice(["void", "Boolean", "Integer", "List<SObject>", "String"])
    mods = rng.choice(["public", "public static", "private", "global", "public virtual", "@TestVisible private"])
    lines = [f"    {mods} {ret} {name}({params}) {{", "        Integer count = 0;"]
    lines += statements(rng, 0, rng.randint(2, 8))
    if ret != "void":
        lines.append(f"        return {dict(Boolean='count > 0', Integer='count').get(ret, 'null')};")
    lines.append("    }")
    return lines


def apex_class(rng, index):
    test = index % 4 == 3
    name = f"{rng.choice(OBJECTS).replace('__c', '')}{rng.choice(['Service', 'Selector', 'Handler', 'Controller'])}{index}"
    if test:
        name += "Test"
    lines = ["@IsTest" if test else "", f"{'private' if test else 'public with sharing'} class {name} {{"]
    if not test:
        lines.append(f"    private static final Integer LIMIT_ROWS = {rng.randint(10, 500)};")
        lines.append("    public String label { get; set; }")
        lines.append("    public Integer total { get { return total == null ? 0 : total; } private set; }")
        lines.append(f"    public {name}() {{ this.label = '{name}'; }}")
    for m in range(rng.randint(3, 10)):
        lines += [""] + method(rng, f"{'test' if test else rng.choice(['process', 'load', 'check', 'sync'])}Step{m}", test)
    if not test and rng.random() < 0.3:
        lines += ["", "    public class Result {", "        public Boolean ok;", "        public String message;",
                  "    }"]
    lines.append("}")
    return name, "\n".join(lines) + "\n"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        name, text = apex_class(rng, i)
        with open(os.path.join(folder, name + ".cls"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
