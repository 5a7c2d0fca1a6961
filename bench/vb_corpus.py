#!/usr/bin/env python3
"""Writes a folder of Visual Basic files of the kinds a line-of-business application holds
(entities with properties, repositories and services, modules of helpers and extension methods,
interfaces, structures, enums, forms with event handlers, exception classes), for measuring the
Visual Basic rows where no real Visual Basic package is at hand. Members use what such code uses:
Get/Set properties (a Set with and without its list), Select Case, ElseIf chains, For, For Each,
While and Do loops, Try/Catch/Finally, Using, With, single-line and multi-line lambdas (in bodies
and in field initialisers), LINQ queries, generics with constraints, operators, custom events,
escaped names, XML comments, #Region lines and line continuations. The same seed gives the same
files.

    bench/vb_corpus.py FOLDER [FILES (150)] [SEED (1)]
"""
import os
import random
import sys

ENTITIES = ["Customer", "Order", "Invoice", "Product", "Shipment", "Supplier", "Payment", "Employee"]
FIELDS = ["Name", "Status", "Amount", "Quantity", "Region", "Code", "Priority", "Discount"]
TYPES = ["String", "Integer", "Decimal", "Boolean", "Date", "Double", "Long", "Guid",
         "List(Of String)", "Dictionary(Of String, Integer)", "Integer?", "Byte()"]
VERBS = ["Load", "Save", "Validate", "Compute", "Refresh", "Export", "Merge", "Apply", "Find", "Post"]
STATUSES = ['"Open"', '"Closed"', '"Pending"', '"Shipped"']


def condition(rng):
    f = rng.choice(FIELDS)
    atoms = [f"item.{f} IsNot Nothing", f"String.IsNullOrEmpty(item.{f})", f"count > {rng.randint(1, 50)}",
             f"ids.Contains(item.Id)", f"item.Status = {rng.choice(STATUSES)}", f"Not item.IsActive",
             f"total >= {rng.randint(10, 999)}D", f"TypeOf item Is {rng.choice(ENTITIES)}",
             f"item.{f} Like \"A*\"", f"(count Mod {rng.randint(2, 7)}) = 0"]
    parts = [rng.choice(atoms) for _ in range(rng.choice([1, 1, 1, 2, 2, 3]))]
    return rng.choice([" AndAlso ", " OrElse ", " And ", " Or "]).join(parts)


def statements(rng, depth, n, pad_base="        "):
    out = []
    pad = pad_base + "    " * depth
    for _ in range(n):
        kind = rng.random()
        if depth < 3 and kind < 0.14:
            out.append(f"{pad}If {condition(rng)} Then")
            out += statements(rng, depth + 1, rng.randint(1, 3), pad_base)
            for _ in range(rng.choice([0, 0, 1, 1, 2])):
                out.append(f"{pad}ElseIf {condition(rng)} Then")
                out += statements(rng, depth + 1, 1, pad_base)
            if rng.random() < 0.4:
                out.append(f"{pad}Else")
                out += statements(rng, depth + 1, 1, pad_base)
            out.append(f"{pad}End If")
        elif depth < 3 and kind < 0.19:
            out.append(f"{pad}Select Case item.{rng.choice(FIELDS)}")
            for s in rng.sample(STATUSES, rng.randint(1, 3)):
                out.append(f"{pad}    Case {s}")
                out += statements(rng, depth + 2, 1, pad_base)
            if rng.random() < 0.5:
                out.append(f"{pad}    Case 1 To {rng.randint(2, 9)}, Is > {rng.randint(10, 99)}")
                out.append(f"{pad}        count += 1")
            out.append(f"{pad}    Case Else")
            out.append(f"{pad}        Exit Select")
            out.append(f"{pad}End Select")
        elif depth < 3 and kind < 0.25:
            e = rng.choice(ENTITIES)
            out.append(f"{pad}For Each item As {e} In items.Where(Function(x) x.IsActive)")
            out += statements(rng, depth + 1, rng.randint(1, 3), pad_base)
            out.append(f"{pad}Next")
        elif depth < 3 and kind < 0.29:
            out.append(f"{pad}For i As Integer = 0 To items.Count - 1 Step {rng.randint(1, 3)}")
            out.append(f"{pad}    If i = skip Then Continue For")
            out += statements(rng, depth + 1, rng.randint(1, 2), pad_base)
            out.append(f"{pad}Next i")
        elif depth < 3 and kind < 0.32:
            if rng.random() < 0.5:
                out.append(f"{pad}While count < {rng.randint(5, 90)} AndAlso Not done")
                out += statements(rng, depth + 1, 1, pad_base)
                out.append(f"{pad}    count += 1")
                out.append(f"{pad}End While")
            else:
                out.append(f"{pad}Do")
                out += statements(rng, depth + 1, 1, pad_base)
                out.append(f"{pad}    count -= 1")
                out.append(f"{pad}Loop Until count <= 0 OrElse done")
        elif depth < 2 and kind < 0.36:
            out.append(f"{pad}Try")
            out += statements(rng, depth + 1, 2, pad_base)
            out.append(f"{pad}Catch ex As InvalidOperationException When count > 0")
            out.append(f"{pad}    Log.Warn(ex.Message)")
            out.append(f"{pad}Catch ex As Exception")
            out.append(f"{pad}    Throw New ApplicationException(\"{rng.choice(VERBS)} failed\", ex)")
            if rng.random() < 0.5:
                out.append(f"{pad}Finally")
                out.append(f"{pad}    done = True")
            out.append(f"{pad}End Try")
        elif depth < 2 and kind < 0.39:
            out.append(f"{pad}Using conn As New SqlConnection(connectionString)")
            out.append(f"{pad}    conn.Open()")
            out.append(f"{pad}    Using cmd As SqlCommand = conn.CreateCommand()")
            out.append(f"{pad}        cmd.CommandText = \"SELECT Id, {rng.choice(FIELDS)} FROM {rng.choice(ENTITIES)}s\"")
            out.append(f"{pad}        count = CInt(cmd.ExecuteScalar())")
            out.append(f"{pad}    End Using")
            out.append(f"{pad}End Using")
        elif depth < 2 and kind < 0.41:
            out.append(f"{pad}With item")
            out.append(f"{pad}    .{rng.choice(FIELDS)} = {rng.choice(STATUSES)}")
            out.append(f"{pad}    .Updated = Date.Now")
            out.append(f"{pad}End With")
        elif depth < 2 and kind < 0.44:
            out.append(f"{pad}items.ForEach(Sub(x)")
            out.append(f"{pad}                  If x.{rng.choice(FIELDS)} Is Nothing Then Return")
            out.append(f"{pad}                  total += x.Amount")
            out.append(f"{pad}              End Sub)")
        elif kind < 0.47:
            out.append(f"{pad}Dim picked = From x In items")
            out.append(f"{pad}             Where x.Amount > {rng.randint(1, 500)} AndAlso x.IsActive")
            out.append(f"{pad}             Order By x.{rng.choice(FIELDS)} Descending")
            out.append(f"{pad}             Select x.Id, x.{rng.choice(FIELDS)}")
        elif kind < 0.52:
            out.append(f"{pad}If count > {rng.randint(0, 9)} Then count = 0 Else count += 1")
        elif kind < 0.57:
            out.append(f"{pad}Dim label As String = If(item Is Nothing, String.Empty, $\"{{item.Name}} ({{count}})\")")
        elif kind < 0.62:
            out.append(f"{pad}total += item.Amount * (1D - item.Discount) _")
            out.append(f"{pad}    + {rng.randint(1, 9)}D")
        elif kind < 0.67:
            out.append(f"{pad}Dim found = items.FirstOrDefault(Function(x) x.Id = id AndAlso x.Status <> \"Closed\")")
        elif kind < 0.71:
            out.append(f"{pad}' {rng.choice(['keep the old total for the audit', 'rounding happens at the end', 'TODO: batch these'])}")
        elif kind < 0.75:
            out.append(f"{pad}Dim other = TryCast(item, {rng.choice(ENTITIES)})")
        elif kind < 0.78:
            out.append(f"{pad}done = count > 0 AndAlso total > 0")
        else:
            out.append(f"{pad}result.Add(helper.{rng.choice(VERBS)}(item, count))")
    return out


def xml_doc(rng, pad, summary, params=()):
    lines = [f"{pad}''' <summary>", f"{pad}''' {summary}", f"{pad}''' </summary>"]
    for p in params:
        lines.append(f"{pad}''' <param name=\"{p}\">The {p.lower()} to use.</param>")
    return lines


def parameters(rng):
    out = []
    for i in range(rng.choice([0, 1, 1, 2, 2, 3, 4, 5])):
        t = rng.choice(TYPES)
        mode = rng.choice(["ByVal ", "ByVal ", "", "", "ByRef "])
        if i > 0 and rng.random() < 0.12:
            out.append(f"Optional {mode}p{i} As {t.replace('()', '')} = Nothing")
        else:
            out.append(f"{mode}p{i} As {t}")
    if rng.random() < 0.05:
        out.append("ParamArray extra() As Object")
    return out


def method(rng, name, pad="    ", modifiers=None):
    params = parameters(rng)
    generic = ""
    if rng.random() < 0.1:
        generic = rng.choice(["(Of T)", "(Of T As Class)", "(Of T As {Class, New})", "(Of TKey, TValue As IComparable)"])
    is_function = rng.random() < 0.55
    mods = modifiers or rng.choice(["Public", "Public", "Private", "Friend", "Protected", "Public Shared",
                                    "Public Overridable", "Protected Friend", "Public Async"])
    lines = xml_doc(rng, pad, f"{name} for the current batch.", [p.split()[-3] if " As " in p else p for p in params][:2]) \
        if rng.random() < 0.35 else []
    head = f"{pad}{mods} {'Function' if is_function else 'Sub'} {name}{generic}({', '.join(params)})"
    if len(params) > 3 and rng.random() < 0.5:
        head = f"{pad}{mods} {'Function' if is_function else 'Sub'} {name}{generic}({', '.join(params[:2])},\n" \
               f"{pad}        {', '.join(params[2:])})"
    ret = rng.choice(["Boolean", "Integer", "String", "Decimal", "List(Of String)", "Task(Of Integer)"]) \
        if is_function else ""
    if ret:
        head += f" As {ret}"
    lines.append(head)
    body = [f"{pad}    Dim count As Integer = 0", f"{pad}    Dim total As Decimal = 0D", f"{pad}    Dim done As Boolean"]
    body += statements(rng, 0, rng.randint(2, 9), pad + "    ")
    lines += body
    if is_function:
        value = {"Boolean": "count > 0", "Integer": "count", "String": "CStr(total)", "Decimal": "total",
                 "Task(Of Integer)": "Await Task.FromResult(count)" if "Async" in mods else "Task.FromResult(count)"
                 }.get(ret, "Nothing")
        lines.append(f"{pad}    Return {value}")
    lines.append(f"{pad}End {'Function' if is_function else 'Sub'}")
    return lines


def properties(rng, pad, name, field):
    kind = rng.random()
    t = rng.choice(["String", "Integer", "Decimal", "Boolean", "Date"])
    if kind < 0.3:
        return [f"{pad}Public Property {name} As {t}"]
    if kind < 0.4:
        return [f"{pad}Public Property {name} As {t} = {dict(String='String.Empty', Integer='1', Decimal='0D', Boolean='True').get(t, 'Date.MinValue')}"]
    if kind < 0.6:
        return [f"{pad}Public ReadOnly Property {name}() As {t}",
                f"{pad}    Get",
                f"{pad}        Return {field}",
                f"{pad}    End Get",
                f"{pad}End Property"]
    lines = [f"{pad}Public Property {name} As {t}",
             f"{pad}    Get",
             f"{pad}        Return {field}",
             f"{pad}    End Get"]
    if rng.random() < 0.5:
        lines += [f"{pad}    Set(ByVal value As {t})"]
    else:
        lines += [f"{pad}    Set"]
    lines += [f"{pad}        If {field} <> value Then",
              f"{pad}            {field} = value",
              f"{pad}            RaiseEvent PropertyChanged(Me, New PropertyChangedEventArgs(\"{name}\"))",
              f"{pad}        End If",
              f"{pad}    End Set",
              f"{pad}End Property"]
    return lines


def entity_class(rng, name):
    lines = [f"<Serializable()>", f"Public Class {name}", "    Implements INotifyPropertyChanged", "",
             "    Public Event PropertyChanged As PropertyChangedEventHandler _",
             "        Implements INotifyPropertyChanged.PropertyChanged", ""]
    fields = rng.sample(FIELDS, rng.randint(2, 5))
    for f in fields:
        lines.append(f"    Private _{f.lower()} As {rng.choice(['String', 'Integer', 'Decimal'])}")
    lines.append("")
    lines += ["    #Region \"Properties\""]
    for f in fields:
        lines += properties(rng, "    ", f, f"_{f.lower()}") + [""]
    lines += ["    #End Region", ""]
    lines += ["    Public Sub New()", "        MyBase.New()", "    End Sub", "",
              f"    Public Sub New(ByVal id As Guid, Optional ByVal name As String = \"\")", "        Me.New()",
              "        Me.Id = id", "    End Sub", ""]
    for m in range(rng.randint(1, 4)):
        lines += method(rng, f"{rng.choice(VERBS)}{rng.choice(fields)}") + [""]
    if rng.random() < 0.3:
        lines += [f"    Public Shared Operator =(ByVal a As {name}, ByVal b As {name}) As Boolean",
                  "        If a Is Nothing OrElse b Is Nothing Then Return False",
                  "        Return a.Id = b.Id", "    End Operator", "",
                  f"    Public Shared Operator <>(ByVal a As {name}, ByVal b As {name}) As Boolean",
                  "        Return Not a = b", "    End Operator", ""]
    lines += ["    Public Overrides Function ToString() As String",
              f"        Return String.Format(\"{name} {{0}}\", Id)", "    End Function", "End Class"]
    return lines


def service_class(rng, name, entity):
    lines = [f"Public Class {name}", f"    Implements I{entity}Repository", "",
             f"    Private ReadOnly _items As New List(Of {entity})()",
             "    Private ReadOnly _cache As New Dictionary(Of Guid, Integer)",
             "    Private connectionString As String = ConfigurationManager.AppSettings(\"db\")"]
    if rng.random() < 0.4:
        lines += [f"    Private ReadOnly _log As Action(Of String) = Sub(message As String)",
                  "                                                     Debug.WriteLine(message)",
                  "                                                 End Sub"]
    if rng.random() < 0.3:
        lines += [f"    Private ReadOnly _rank As Func(Of {entity}, Integer) = Function(x) If(x.IsActive, 1, 0)"]
    lines.append("")
    lines += [f"    Public Function [Get](ByVal id As Guid) As {entity} Implements I{entity}Repository.Get",
              "        Return _items.FirstOrDefault(Function(x) x.Id = id)", "    End Function", "",
              f"    Public Function All() As IEnumerable(Of {entity}) Implements I{entity}Repository.All",
              "        Return _items.AsReadOnly()", "    End Function", ""]
    for m in range(rng.randint(3, 8)):
        lines += method(rng, f"{rng.choice(VERBS)}{entity}s{m}") + [""]
    if rng.random() < 0.3:
        lines += [f"    Public Iterator Function Pending() As IEnumerable(Of {entity})",
                  "        For Each item In _items",
                  "            If item.Status = \"Pending\" Then Yield item", "        Next",
                  "    End Function", ""]
    lines.append("End Class")
    return lines


def interface_block(rng, entity):
    return [f"Public Interface I{entity}Repository",
            f"    Function [Get](ByVal id As Guid) As {entity}",
            f"    Function All() As IEnumerable(Of {entity})",
            f"    Sub Save(ByVal item As {entity})",
            "    Property Label As String",
            "    ReadOnly Property Count() As Integer",
            "    Event Saved As EventHandler",
            "End Interface"]


def helpers_module(rng, name):
    lines = ["Imports System.Runtime.CompilerServices", "", f"Public Module {name}", ""]
    for m in range(rng.randint(2, 6)):
        e = rng.choice(ENTITIES)
        lines += ["    <Extension()>",
                  f"    Public Function Is{rng.choice(FIELDS)}Valid(ByVal item As {e}) As Boolean",
                  "        If item Is Nothing Then Return False",
                  f"        Return {condition(rng)}",
                  "    End Function", ""]
        lines += method(rng, f"{rng.choice(VERBS)}All{m}", modifiers="Public") + [""]
    lines.append("End Module")
    return lines


def form_class(rng, name):
    lines = [f"Partial Public Class {name}", "    Inherits System.Windows.Forms.Form", "",
             "    Private WithEvents saveButton As Button", "    Private WithEvents grid As DataGridView", ""]
    for ctl, evt in [("saveButton", "Click"), ("grid", "CellClick"), ("Me", "Load")]:
        handler = f"{ctl.capitalize() if ctl != 'Me' else name}_{evt}"
        lines += [f"    Private Sub {handler}(sender As Object, e As EventArgs) Handles {ctl if ctl != 'Me' else 'MyBase'}.{evt}"]
        lines += statements(rng, 0, rng.randint(1, 5))
        lines += ["    End Sub", ""]
    lines += ["    Private Async Sub RefreshAsync()",
              "        Dim rows = Await Task.Run(Function()",
              "                                      Return LoadRows()",
              "                                  End Function)",
              "        grid.DataSource = rows",
              "    End Sub", ""]
    lines += ["    Private Custom Event Ticked As EventHandler",
              "        AddHandler(ByVal value As EventHandler)",
              "            AddHandler timer.Tick, value",
              "        End AddHandler",
              "        RemoveHandler(ByVal value As EventHandler)",
              "            RemoveHandler timer.Tick, value",
              "        End RemoveHandler",
              "        RaiseEvent(ByVal sender As Object, ByVal e As EventArgs)",
              "        End RaiseEvent",
              "    End Event", ""]
    lines.append("End Class")
    return lines


def small_types(rng, entity):
    lines = [f"Public Enum {entity}Kind", "    None = 0", "    Standard", "    Express = 4", "End Enum", "",
             f"Public Structure {entity}Key", "    Public ReadOnly Id As Guid", "    Public ReadOnly Version As Integer",
             "", "    Public Sub New(ByVal id As Guid, ByVal version As Integer)", "        Me.Id = id",
             "        Me.Version = version", "    End Sub", "",
             "    Public Overrides Function GetHashCode() As Integer",
             "        Return Id.GetHashCode() Xor Version", "    End Function", "End Structure", "",
             f"Public Class {entity}NotFoundException", "    Inherits Exception", "",
             "    Public Sub New(ByVal message As String)", "        MyBase.New(message)", "    End Sub",
             "End Class", "",
             f"Public Delegate Sub {entity}Handler(ByVal item As {entity})"]
    if rng.random() < 0.3:
        lines += ["", f"Public MustInherit Class {entity}Rule",
                  "    Public MustOverride Function Check(ByVal item As Object) As Boolean",
                  "    Protected MustOverride Sub Report(ByVal message As String)", "",
                  "    Public Function Run(ByVal items As IEnumerable(Of Object)) As Integer",
                  "        Dim failed = 0", "        For Each item In items",
                  "            If Not Check(item) Then failed += 1", "        Next",
                  "        Return failed", "    End Function", "End Class"]
    return lines


def vb_file(rng, index):
    entity = rng.choice(ENTITIES)
    kind = index % 6
    header = ["' Copyright (c) Northwind Traders. All rights reserved.", "Option Strict On", "Option Explicit On", "",
              "Imports System", "Imports System.Collections.Generic", "Imports System.ComponentModel",
              "Imports System.Linq", ""]
    if kind == 0:
        name, body = f"{entity}{index}", entity_class(rng, f"{entity}{index}")
    elif kind == 1:
        name, body = f"{entity}Service{index}", interface_block(rng, entity) + [""] + \
            service_class(rng, f"{entity}Service{index}", entity)
    elif kind == 2:
        name, body = f"{entity}Helpers{index}", helpers_module(rng, f"{entity}Helpers{index}")
    elif kind == 3:
        name, body = f"{entity}Form{index}", form_class(rng, f"{entity}Form{index}")
    elif kind == 4:
        name, body = f"{entity}Types{index}", small_types(rng, entity)
    else:
        name, body = f"{entity}Repository{index}", service_class(rng, f"{entity}Repository{index}", entity)
    if rng.random() < 0.5:
        body = [f"Namespace Northwind.{rng.choice(['Billing', 'Sales', 'Stock', 'Shipping'])}", ""] + \
            ["    " + line if line else "" for line in body] + ["", "End Namespace"]
    return name, "\n".join(header + body) + "\n"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        name, text = vb_file(rng, i)
        with open(os.path.join(folder, name + ".vb"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
