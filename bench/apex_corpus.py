#!/usr/bin/env python3
"""Writes a folder of Apex classes and test classes of the kinds a business application holds
(services with queries and DML, triggers' handlers, selectors, controllers with properties,
test classes with runs of assertions), for measuring the Apex rows where no real Apex package
is at hand. The same seed gives the same files.

    bench/apex_corpus.py FOLDER [CLASSES (120)] [SEED (1)] [STYLE (plain|org)]

The org style writes what an application grown in one organisation holds besides: braces on lines
of their own, doc comments above every member, @AuraEnabled controllers that rethrow as
AuraHandledException, switch on ... when, nested queries WITH SECURITY_ENFORCED, casts of
JSON.deserialize, collection initialisers, inner classes with methods of their own, enums,
interfaces, batch classes, trigger handlers reading Trigger.new, triggers (.trigger files), and
test classes with @TestSetup, System.runAs and mocks.
"""
import os
import random
import sys

OBJECTS = ["Account", "Contact", "Opportunity", "Case", "Lead", "Order__c", "Invoice__c", "Shipment__c"]
FIELDS = ["Name", "Status__c", "Amount", "StageName", "Industry", "OwnerId", "CloseDate", "Priority"]
TYPES = ["String", "Integer", "Decimal", "Boolean", "Id", "Date", "List<String>", "Map<Id, SObject>", "Set<Id>"]


def joined(rng, counts, choices):
    """One to a few of the conditions `choices()` lists, joined by && or ||."""
    n = rng.choice(counts)
    parts = [rng.choice(choices()) for _ in range(n)]
    return rng.choice([" && ", " || "]).join(parts)


def condition(rng):
    f = rng.choice(FIELDS)
    return joined(rng, [1, 1, 1, 2, 3], lambda: [
        f"rec.{f} != null", f"String.isBlank(rec.{f})", f"count > {rng.randint(1, 50)}",
        f"ids.contains(rec.Id)", f"rec.{f} == '{rng.choice(['Open', 'Closed', 'New'])}'"])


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


def org_condition(rng):
    f = rng.choice(FIELDS)
    return joined(rng, [1, 1, 2, 2, 3], lambda: [
        f"acc.{f} != null", f"String.isNotBlank(acc.{f})", f"acc?.{f} == null",
        f"rows.size() > {rng.randint(0, 5)}", f"code == '{rng.choice(['icc001', 'CIF', 'N/A'])}'",
        f"!BranchFunctions.isBusinessProspect(acc.Id)", f"record instanceof {rng.choice(OBJECTS)}",
        f"value != null && value != ''"])


def org_statements(rng, depth, n):
    out = []
    pad = "        " + "    " * depth
    for _ in range(n):
        kind = rng.random()
        o = rng.choice(OBJECTS)
        f = rng.choice(FIELDS)
        if depth < 3 and kind < 0.16:
            out.append(f"{pad}if({org_condition(rng)})")
            out.append(f"{pad}{{")
            out += org_statements(rng, depth + 1, rng.randint(1, 3))
            out.append(f"{pad}}}")
            if rng.random() < 0.5:
                out.append(f"{pad}else if ({org_condition(rng)}) {{")
                out += org_statements(rng, depth + 1, 1)
                out.append(f"{pad}}}")
            if rng.random() < 0.4:
                out.append(f"{pad}else")
                out.append(f"{pad}{{")
                out += org_statements(rng, depth + 1, 1)
                out.append(f"{pad}}}")
        elif depth < 3 and kind < 0.24:
            out.append(f"{pad}for({o} item : [SELECT Id, {f}, (SELECT Id FROM Contacts) FROM {o}")
            out.append(f"{pad}                 WHERE Id IN (SELECT AccountId FROM Opportunity WHERE {f} != NULL)")
            out.append(f"{pad}                 WITH SECURITY_ENFORCED]){{")
            out += org_statements(rng, depth + 1, rng.randint(1, 3))
            out.append(f"{pad}}}")
        elif depth < 3 and kind < 0.3:
            out.append(f"{pad}switch on {rng.choice(['rating', 'code', 'acc.' + f])} {{")
            for label in rng.sample(["'Very Low'", "'Low'", "'Medium'", "'High', 'Very High'", "null"], rng.randint(2, 4)):
                out.append(f"{pad}    when {label} {{")
                out += org_statements(rng, depth + 2, 1)
                out.append(f"{pad}    }}")
            out.append(f"{pad}    when else {{")
            out.append(f"{pad}        code = 'NONE';")
            out.append(f"{pad}    }}")
            out.append(f"{pad}}}")
        elif depth < 2 and kind < 0.34:
            out.append(f"{pad}try{{")
            out += org_statements(rng, depth + 1, 2)
            out.append(f"{pad}}}")
            out.append(f"{pad}catch(Exception ex)")
            out.append(f"{pad}{{")
            out.append(f"{pad}    throw new AuraHandledException(ex.getMessage());")
            out.append(f"{pad}}}")
        elif depth < 3 and kind < 0.38:
            out.append(f"{pad}while(rows.size() > {rng.randint(1, 9)} && count < LIMIT_ROWS) {{")
            out += org_statements(rng, depth + 1, 1)
            out.append(f"{pad}    count++;")
            out.append(f"{pad}}}")
        elif depth < 3 and kind < 0.4:
            out.append(f"{pad}do {{")
            out += org_statements(rng, depth + 1, 1)
            out.append(f"{pad}}} while (--count > 0);")
        elif kind < 0.46:
            out.append(f"{pad}{o}Bean bean = ({o}Bean)JSON.deserialize(payload, {o}Bean.class);")
        elif kind < 0.52:
            out.append(f"{pad}Map<String,String> address = Helper.getAddresses(acc.Id, new List<String>{{'Residential', 'Postal'}});")
        elif kind < 0.58:
            out.append(f"{pad}String label = rows.isEmpty() ? 'No {{reference}} available' : rows.get(0).{f}; // keeps '{{'")
        elif kind < 0.64:
            out.append(f"{pad}List<{o}> rows = Database.query('SELECT Id FROM {o} WHERE {f} = \\'' + String.escapeSingleQuotes(value) + '\\'');")
        elif kind < 0.7:
            out.append(f"{pad}acc.{f} = Sys_Utilities.translate(StringConstants.CIF_STRING, '{f}', acc.{f},")
            out.append(f"{pad}    StringConstants.OUTBOUND_RECORD_TYPE);")
        elif kind < 0.76:
            out.append(f"{pad}Database.SaveResult[] results = Database.update(records, false);")
        elif kind < 0.82:
            out.append(f"{pad}code = code == null ? 'N' : code.toUpperCase();")
        else:
            out.append(f"{pad}result.add(new Wrapper(acc.Id, acc.{f}, count));")
    return out


def org_doc(pad, what, params):
    lines = [f"{pad}/**", f"{pad} * @description {what}"]
    lines += [f"{pad} * @param {p}" for p in params]
    lines.append(f"{pad} */")
    return lines


def org_method(rng, name, aura):
    params = [f"{rng.choice(['string', 'Id', 'Account', 'List<Id>', 'Map<String,Object>'])} arg{i}"
              for i in range(rng.randint(0, 4))]
    ret = rng.choice(["void", "String", "List<Wrapper>", "Boolean", "Integer"])
    mods = ("@AuraEnabled(cacheable=true)\n    public static" if aura and rng.random() < 0.5 else
            "@AuraEnabled\n    public static" if aura else
            rng.choice(["public static", "private", "public virtual", "public override", "@TestVisible\n    private static"]))
    lines = org_doc("    ", name, [p.split()[-1] for p in params])
    lines += [f"    {mods} {ret} {name}({', '.join(params)})", "    {", "        Integer count = 0;",
              "        String code = null;"]
    lines += org_statements(rng, 0, rng.randint(2, 9))
    if ret != "void":
        lines.append(f"        return {dict(Boolean='count > 0', Integer='count').get(ret, 'null')};")
    lines.append("    }")
    return lines


def org_test_method(rng, name):
    o = rng.choice(OBJECTS)
    lines = ["    @IsTest", f"    static void {name}()", "    {",
             "        User u = [SELECT Id FROM User WHERE Profile.Name = 'System Administrator' LIMIT 1];",
             f"        Test.setMock(HttpCalloutMock.class, new {o}Mock_ApiRest(StringConstants.POSITIVE_STRING));",
             "        System.runAs(u) {", "            Test.startTest();"]
    lines += ["    " + l for l in org_statements(rng, 0, rng.randint(1, 2))]
    lines.append("            Test.stopTest();")
    lines.append("        }")
    for _ in range(rng.randint(1, 7)):
        lines.append(rng.choice([
            f"        System.assertEquals({rng.randint(0, 9)}, rows.size(), 'rows of {o}');",
            "        System.assertNotEquals(null, result, 'a result');",
            f"        Assert.isTrue(result.{rng.choice(FIELDS)} != null);",
            "        Assert.areEqual(expected, actual, 'the {same} value');"]))
    lines.append("    }")
    return lines


def org_class(rng, index):
    o = rng.choice(OBJECTS).replace("__c", "")
    kind = index % 8
    if kind == 7:
        name = f"{o}Trigger{index}"
        return name, ".trigger", "\n".join([
            f"trigger {name} on {rng.choice(OBJECTS)} (before insert, before update, after insert, after update) {{",
            "    if (Trigger.isBefore) {",
            f"        new {o}TriggerHandler().beforeUpsert(Trigger.new, Trigger.oldMap);",
            "    } else if (Trigger.isAfter && !System.isFuture()) {",
            f"        {o}TriggerHandler.afterUpsert(Trigger.newMap.keySet());",
            "    }", "}"]) + "\n"
    test = kind in (3, 6)
    name = f"{o}{rng.choice(['Controller', 'Helper', 'Selector', 'TriggerHandler', 'Batch', 'Service_IH_v1'])}{index}"
    lines = ["/**", f" * @description       : {name}", " * @author            : Team", " * Modifications Log", " */"]
    if test:
        name += "Test"
        lines[1] = f" * @description       : {name}"
        lines += ["@IsTest", f"public class {name}", "{", "    @TestSetup", "    static void makeData()", "    {",
                  f"        insert new {rng.choice(OBJECTS)}(Name = 'Test {{one}}');", "    }"]
        for m in range(rng.randint(2, 8)):
            lines += [""] + org_test_method(rng, f"test{rng.choice(['Positive', 'Negative', 'Bulk'])}{m}")
        lines.append("}")
        return name, ".cls", "\n".join(lines) + "\n"
    batch = "Batch" in name
    head = (f"global without sharing class {name} implements Database.Batchable<SObject>, Database.Stateful"
            if batch else f"public {rng.choice(['with sharing', 'inherited sharing', 'virtual'])} class {name}")
    lines += [head, "{", "    private static final Integer LIMIT_ROWS = 200;",
              "    public enum Status { OPEN, CLOSED, ON_HOLD }",
              "    public String label { get; private set; }",
              "    public Integer total {", "        get { if (total == null) { total = 0; } return total; }",
              "        set { total = value < 0 ? 0 : value; }", "    }",
              f"    public static {name} instance {{", "        get", "        {",
              f"            if (instance == null) {{ instance = new {name}(); }}", "            return instance;",
              "        }", "        private set;", "    }",
              f"    public {name}()", "    {", "        this(null);", "    }",
              f"    public {name}(String label)", "    {", "        this.label = label == null ? 'none' : label;", "    }"]
    if batch:
        lines += ["", "    global Database.QueryLocator start(Database.BatchableContext bc) {",
                  f"        return Database.getQueryLocator('SELECT Id FROM {rng.choice(OBJECTS)}');", "    }",
                  "", "    global void execute(Database.BatchableContext bc, List<SObject> scope) {"]
        lines += org_statements(rng, 0, rng.randint(2, 5))
        lines += ["    }", "", "    global void finish(Database.BatchableContext bc) { }"]
    aura = "Controller" in name
    for m in range(rng.randint(3, 10)):
        lines += [""] + org_method(rng, f"{rng.choice(['Get', 'get', 'build', 'validate', 'map'])}{o}Step{m}", aura)
    if rng.random() < 0.5:
        lines += ["", "    public interface Step", "    {", "        Boolean apply(SObject record);", "    }"]
    lines += ["", "    /**", "     * @description Wrapper", "     */", "    public class Wrapper implements Comparable",
              "    {", "        public Id recordId;", "        public String value;", "        public Integer rank;",
              "        public Wrapper(Id recordId, String value, Integer rank)", "        {",
              "            this.recordId = recordId;", "            this.value = value;", "            this.rank = rank;",
              "        }", "        public Integer compareTo(Object other)", "        {",
              "            Wrapper that = (Wrapper)other;", "            if (rank == that.rank) { return 0; }",
              "            return rank > that.rank ? 1 : -1;", "        }", "    }", "}"]
    return name, ".cls", "\n".join(lines) + "\n"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    style = sys.argv[4] if len(sys.argv) > 4 else "plain"
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        if style == "org":
            name, ext, text = org_class(rng, i)
        else:
            name, text = apex_class(rng, i)
            ext = ".cls"
        with open(os.path.join(folder, name + ext), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
