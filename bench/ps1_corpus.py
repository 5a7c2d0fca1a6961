#!/usr/bin/env python3
"""Writes a folder of PowerShell scripts of the kinds an operations team's module holds, for
measuring the PowerShell rows where no real package of that size is at hand. The same seed gives
the same files.

    bench/ps1_corpus.py FOLDER [FILES (120)] [SEED (1)] [STYLE (module|tests)]

The module style writes a module's public and private function files: advanced functions with
comment-based help, [CmdletBinding()] and param() blocks of typed, validated and mandatory
parameters, begin/process/end blocks, pipelines through ForEach-Object and Where-Object script
blocks, try/catch/finally, switch (plain, -Regex and -Wildcard), foreach, for, while and do
loops, if/elseif/else chains over -and/-or, splatting, hashtables and [PSCustomObject] literals,
here-strings, script blocks kept in variables, and now and then a class with methods or an enum.

The tests style writes what the same module's repository holds beside it: test files
(Describe/Context/It blocks, BeforeAll/BeforeEach/AfterEach, mocks and Should assertions) and
build and deployment scripts (a param() block at the top, helper functions, task script blocks
in a hashtable, configuration read from JSON, loops over servers with remote calls).
"""
import os
import random
import sys

NOUNS = ["Server", "Service", "Account", "Certificate", "Backup", "Mailbox", "Share", "Website", "Job", "Disk",
         "Package", "Schedule", "Firewall", "Tenant", "Secret", "Report"]
VERBS = ["Get", "Set", "New", "Remove", "Test", "Update", "Start", "Stop", "Invoke", "Export", "Import",
         "Sync", "Reset", "Find"]
PROPS = ["Name", "Status", "Path", "Owner", "Size", "Enabled", "LastWrite", "Region", "Id", "Tags", "Count",
         "Version", "State"]
TYPES = ["string", "int", "switch", "string[]", "datetime", "hashtable", "bool", "pscredential", "int[]",
         "System.IO.FileInfo", "object"]
STATES = ["Running", "Stopped", "Pending", "Failed", "Disabled", "Unknown"]


def var(rng):
    return rng.choice(["$item", "$entry", "$result", "$target", "$record", "$node", "$current"])


def cond(rng):
    p = rng.choice(PROPS)
    atoms = [f"{var(rng)}.{p} -eq '{rng.choice(STATES)}'", f"$null -ne {var(rng)}.{p}",
             f"$PSBoundParameters.ContainsKey('{p}')", f"{var(rng)}.{p} -gt {rng.randint(1, 500)}",
             f"-not $Force", f"$Name -like '*{rng.choice(NOUNS).lower()}*'",
             f"(Test-Path -Path $Path)", f"{var(rng)}.{p} -match '^[a-z]+\\d*$'",
             f"$count -lt {rng.randint(2, 20)}", f"[string]::IsNullOrWhiteSpace({var(rng)}.{p})"]
    n = rng.choice([1, 1, 1, 2, 2, 3])
    return f" -{rng.choice(['and', 'or'])} ".join(rng.choice(atoms) for _ in range(n))


def statements(rng, depth, n, pad):
    out = []
    for _ in range(n):
        k = rng.random()
        p = rng.choice(PROPS)
        noun = rng.choice(NOUNS)
        if depth < 3 and k < 0.16:
            out.append(f"{pad}if ({cond(rng)}) {{")
            out += statements(rng, depth + 1, rng.randint(1, 3), pad + "    ")
            for _ in range(rng.choice([0, 0, 1, 2])):
                out.append(f"{pad}}}")
                out.append(f"{pad}elseif ({cond(rng)}) {{")
                out += statements(rng, depth + 1, rng.randint(1, 2), pad + "    ")
            if rng.random() < 0.45:
                out.append(f"{pad}}}")
                out.append(f"{pad}else {{")
                out += statements(rng, depth + 1, 1, pad + "    ")
            out.append(f"{pad}}}")
        elif depth < 3 and k < 0.25:
            out.append(f"{pad}foreach ({var(rng)} in ${noun}List) {{")
            out += statements(rng, depth + 1, rng.randint(1, 3), pad + "    ")
            out.append(f"{pad}}}")
        elif depth < 3 and k < 0.29:
            out.append(f"{pad}for ($i = 0; $i -lt $items.Count; $i++) {{")
            out += statements(rng, depth + 1, rng.randint(1, 2), pad + "    ")
            out.append(f"{pad}}}")
        elif depth < 3 and k < 0.32:
            out.append(f"{pad}while ($count -lt {rng.randint(3, 30)} -and {cond(rng)}) {{")
            out += statements(rng, depth + 1, 1, pad + "    ")
            out.append(f"{pad}    $count++")
            out.append(f"{pad}}}")
        elif depth < 3 and k < 0.34:
            out.append(f"{pad}do {{")
            out.append(f"{pad}    Start-Sleep -Seconds {rng.randint(1, 10)}")
            out.append(f"{pad}    $attempt++")
            out.append(f"{pad}}} until ($attempt -ge {rng.randint(2, 6)} -or {cond(rng)})")
        elif depth < 2 and k < 0.39:
            out.append(f"{pad}try {{")
            out += statements(rng, depth + 1, rng.randint(1, 3), pad + "    ")
            out.append(f"{pad}}}")
            if rng.random() < 0.4:
                out.append(f"{pad}catch [System.Net.WebException] {{")
                out.append(f"{pad}    Write-Warning \"Request failed: $($_.Exception.Message)\"")
                out.append(f"{pad}}}")
            out.append(f"{pad}catch {{")
            out.append(f"{pad}    Write-Error -ErrorRecord $_ -ErrorAction Continue")
            if rng.random() < 0.3:
                out.append(f"{pad}    throw")
            out.append(f"{pad}}}")
            if rng.random() < 0.3:
                out.append(f"{pad}finally {{")
                out.append(f"{pad}    if ($session) {{ Remove-PSSession -Session $session }}")
                out.append(f"{pad}}}")
        elif depth < 3 and k < 0.43:
            mode = rng.choice(["", " -Regex", " -Wildcard", ""])
            out.append(f"{pad}switch{mode} ({var(rng)}.{p}) {{")
            for s in rng.sample(STATES, rng.randint(2, 4)):
                key = f"'^{s[:3]}'" if mode == " -Regex" else f"'{s[:4]}*'" if mode == " -Wildcard" else f"'{s}'"
                out.append(f"{pad}    {key} {{ $state = '{s.lower()}'; break }}")
            out.append(f"{pad}    default {{ $state = 'other' }}")
            out.append(f"{pad}}}")
        elif k < 0.52:
            out.append(f"{pad}$selected = ${noun}List | Where-Object {{ $_.{p} -ne $null -and $_.Enabled }} |")
            out.append(f"{pad}    Sort-Object -Property {p} -Descending |")
            out.append(f"{pad}    Select-Object -First {rng.randint(1, 50)}")
        elif k < 0.58:
            out.append(f"{pad}${noun}List | ForEach-Object {{")
            out.append(f"{pad}    if ($_.{p} -gt {rng.randint(0, 9)}) {{ $total += $_.{p} }}")
            out.append(f"{pad}    Write-Verbose \"Visited $($_.Name)\"")
            out.append(f"{pad}}}")
        elif k < 0.64:
            out.append(f"{pad}$params = @{{")
            out.append(f"{pad}    Name        = $Name")
            out.append(f"{pad}    {p:<11} = {var(rng)}.{p}")
            out.append(f"{pad}    ErrorAction = 'Stop'")
            out.append(f"{pad}}}")
            out.append(f"{pad}$response = {rng.choice(VERBS)}-{noun} @params")
        elif k < 0.70:
            out.append(f"{pad}$output = [PSCustomObject]@{{")
            out.append(f"{pad}    PSTypeName = 'Ops.{noun}'")
            out.append(f"{pad}    Name       = {var(rng)}.Name")
            out.append(f"{pad}    {p:<10} = {var(rng)}.{p}")
            out.append(f"{pad}    Checked    = Get-Date")
            out.append(f"{pad}}}")
        elif k < 0.74:
            out.append(f"{pad}$message = @\"")
            out.append(f"The {noun.lower()} $Name changed on $(Get-Date -Format 'yyyy-MM-dd').")
            out.append(f"{p}: $($record.{p})")
            out.append("\"@")
        elif k < 0.78:
            out.append(f"{pad}$uri = '{{0}}/api/v{rng.randint(1, 3)}/{noun.lower()}s/{{1}}' -f $BaseUri, $Id")
            out.append(f"{pad}$response = Invoke-RestMethod -Uri $uri -Method Get -Headers $headers -TimeoutSec {rng.randint(5, 120)}")
        elif k < 0.82:
            out.append(f"{pad}$state = if ({cond(rng)}) {{ '{rng.choice(STATES)}' }} else {{ '{rng.choice(STATES)}' }}")
        elif k < 0.86:
            out.append(f"{pad}Write-Verbose -Message (\"Processing {{0}} of {{1}}: {{2}}\" -f $index, $total, {var(rng)}.Name)")
        elif k < 0.9:
            out.append(f"{pad}$null = $results.Add({var(rng)})")
        elif k < 0.94:
            out.append(f"{pad}[void]$builder.AppendLine(\"{p}=$({var(rng)}.{p})\")")
        else:
            out.append(f"{pad}{var(rng)}.{p} = {rng.choice(['$true', '$false', '$null', str(rng.randint(0, 99)), repr(rng.choice(STATES))])}")
    return out


def parameter(rng, i, pad):
    t = rng.choice(TYPES)
    name = rng.choice(PROPS) + ("" if i == 0 else str(i))
    out = []
    attrs = []
    if rng.random() < 0.4:
        attrs.append(f"Mandatory{'' if rng.random() < 0.5 else ' = $true'}")
    if rng.random() < 0.3:
        attrs.append("ValueFromPipelineByPropertyName")
    if rng.random() < 0.2:
        attrs.append(f"Position = {i}")
    out.append(f"{pad}[Parameter({', '.join(attrs)})]")
    if t == "string" and rng.random() < 0.3:
        out.append(f"{pad}[ValidateSet({', '.join(repr(s) for s in rng.sample(STATES, 3))})]")
    elif t == "int" and rng.random() < 0.4:
        out.append(f"{pad}[ValidateRange(1, {rng.randint(10, 1000)})]")
    elif rng.random() < 0.2:
        out.append(f"{pad}[ValidateNotNullOrEmpty()]")
    default = ""
    if t == "int" and rng.random() < 0.4:
        default = f" = {rng.randint(1, 30)}"
    elif t == "string" and rng.random() < 0.3:
        default = f" = '{rng.choice(STATES)}'"
    out.append(f"{pad}[{t}]${name}{default}")
    return out


def help_block(rng, name, pad):
    noun = name.split("-")[-1]
    return [f"{pad}<#", f"{pad}.SYNOPSIS", f"{pad}    {name.split('-')[0]}s the {noun.lower()} records of a tenant.",
            f"{pad}.DESCRIPTION", f"{pad}    Reads the {noun.lower()} records, filters them by state and returns",
            f"{pad}    one object per record. Use -Force to skip the confirmation.",
            f"{pad}.EXAMPLE", f"{pad}    {name} -Name 'web01' -Verbose", f"{pad}#>"]


def advanced_function(rng, name, pad=""):
    out = []
    if rng.random() < 0.7:
        out += help_block(rng, name, pad)
    out.append(f"{pad}function {name} {{")
    inner = pad + "    "
    if rng.random() < 0.3:
        out.append(f"{inner}[CmdletBinding(SupportsShouldProcess = $true, ConfirmImpact = 'Medium')]")
    else:
        out.append(f"{inner}[CmdletBinding()]")
    if rng.random() < 0.4:
        out.append(f"{inner}[OutputType([PSCustomObject])]")
    out.append(f"{inner}param (")
    count = rng.choice([0, 1, 2, 2, 3, 3, 4, 5])
    for i in range(count):
        out += parameter(rng, i, inner + "    ")
        if i < count - 1:
            out[-1] += ","
            out.append("")
    out.append(f"{inner})")
    if rng.random() < 0.45:
        out.append("")
        out.append(f"{inner}begin {{")
        out.append(f"{inner}    $results = [System.Collections.Generic.List[object]]::new()")
        out.append(f"{inner}    $count = 0")
        out.append(f"{inner}}}")
        out.append("")
        out.append(f"{inner}process {{")
        out += statements(rng, 1, rng.randint(3, 9), inner + "    ")
        out.append(f"{inner}}}")
        out.append("")
        out.append(f"{inner}end {{")
        out.append(f"{inner}    $results")
        out.append(f"{inner}}}")
    else:
        out.append("")
        out += statements(rng, 0, rng.randint(3, 10), inner)
        if rng.random() < 0.5:
            out.append(f"{inner}return $output")
    out.append(f"{pad}}}")
    return out


def simple_function(rng, name, pad=""):
    args = ", ".join(f"[{rng.choice(['string', 'int', 'object'])}]${p}" for p in rng.sample(PROPS, rng.randint(0, 3)))
    out = [f"{pad}function {name}({args}) {{"]
    out += statements(rng, 1, rng.randint(1, 4), pad + "    ")
    out.append(f"{pad}}}")
    return out


def class_block(rng, noun):
    out = [f"class {noun}Record {{"]
    props = rng.sample(PROPS, 4)
    for p in props:
        out.append(f"    [{rng.choice(['string', 'int', 'bool', 'datetime'])}]${p}")
    out.append("")
    out.append(f"    {noun}Record([hashtable]$data) {{")
    for p in props:
        out.append(f"        $this.{p} = $data['{p}']")
    out.append("    }")
    out.append("")
    out.append("    [string] ToString() {")
    out.append(f"        return '{{0}} ({{1}})' -f $this.{props[0]}, $this.{props[1]}")
    out.append("    }")
    out.append("")
    out.append("    [bool] IsStale([int]$days) {")
    out.append(f"        if ($null -eq $this.{props[2]}) {{ return $true }}")
    out.append("        return ((Get-Date) - [datetime]$this.LastWrite).TotalDays -gt $days")
    out.append("    }")
    out.append("}")
    return out


def enum_block(rng, noun):
    return [f"enum {noun}State {{"] + [f"    {s}" for s in rng.sample(STATES, 4)] + ["}"]


def module_file(rng, i):
    noun = rng.choice(NOUNS)
    verb = rng.choice(VERBS)
    name = f"{verb}-Ops{noun}"
    lines = []
    kind = rng.random()
    if kind < 0.12:
        lines += enum_block(rng, noun) + [""] + class_block(rng, noun) + [""]
    if kind < 0.55:
        lines += advanced_function(rng, name)
    else:
        lines += ["Set-StrictMode -Version Latest", ""]
        for j in range(rng.randint(2, 5)):
            helper = f"{rng.choice(VERBS)}-{noun}{rng.choice(PROPS)}"
            if rng.random() < 0.5:
                lines += simple_function(rng, helper)
            else:
                lines += advanced_function(rng, helper)
            lines.append("")
        lines.append(f"${noun.lower()}Filter = {{")
        lines.append("    param($entry)")
        lines.append(f"    $entry.State -ne 'Disabled' -and $entry.{rng.choice(PROPS)}")
        lines.append("}")
        lines.append("")
        lines.append(f"Export-ModuleMember -Function '{name}'")
    folder = "Public" if kind < 0.55 else "Private"
    return os.path.join(folder, f"{name}-{i}.ps1"), "\n".join(lines) + "\n"


def test_file(rng, i):
    noun = rng.choice(NOUNS)
    verb = rng.choice(VERBS)
    name = f"{verb}-Ops{noun}"
    lines = ["BeforeAll {", "    $here = Split-Path -Parent $PSCommandPath",
             f"    . (Join-Path $here '..\\Public\\{name}.ps1')", "}", "",
             f"Describe '{name}' {{"]
    for c in range(rng.randint(1, 3)):
        lines.append(f"    Context 'when the {noun.lower()} is {rng.choice(STATES).lower()}' {{")
        lines.append("        BeforeEach {")
        lines.append(f"            Mock Invoke-RestMethod {{ return @{{ Name = 'web0{c}'; State = '{rng.choice(STATES)}' }} }}")
        lines.append(f"            $record = [PSCustomObject]@{{ Name = 'web0{c}'; {rng.choice(PROPS)} = {rng.randint(1, 9)} }}")
        lines.append("        }")
        lines.append("")
        for t in range(rng.randint(2, 6)):
            lines.append(f"        It 'returns the {rng.choice(PROPS).lower()} of record {t}' {{")
            lines.append(f"            $result = {name} -Name $record.Name")
            for _ in range(rng.randint(1, 4)):
                p = rng.choice(PROPS)
                lines.append(rng.choice([
                    f"            $result.{p} | Should -Be $record.{p}",
                    f"            $result | Should -Not -BeNullOrEmpty",
                    f"            {{ {name} -Name '' }} | Should -Throw",
                    f"            Should -Invoke Invoke-RestMethod -Times 1 -Exactly",
                    f"            $result.{p} | Should -BeGreaterThan {rng.randint(0, 5)}"]))
            if rng.random() < 0.3:
                lines.append(f"            if ($result.State -eq 'Failed') {{ Set-ItResult -Skipped -Because 'the service is down' }}")
            lines.append("        }")
            lines.append("")
        lines.append("        AfterEach {")
        lines.append("            Remove-Variable -Name record -ErrorAction SilentlyContinue")
        lines.append("        }")
        lines.append("    }")
    lines.append("}")
    return os.path.join("Tests", f"{name}-{i}.Tests.ps1"), "\n".join(lines) + "\n"


def build_script(rng, i):
    lines = ["[CmdletBinding()]", "param (", "    [ValidateSet('Debug', 'Release')]",
             "    [string]$Configuration = 'Release',", "", "    [string[]]$Servers = @('app01', 'app02'),", "",
             "    [switch]$SkipTests", ")", "", "$ErrorActionPreference = 'Stop'",
             "$settings = Get-Content -Path (Join-Path $PSScriptRoot 'settings.json') -Raw | ConvertFrom-Json", ""]
    for j in range(rng.randint(2, 4)):
        helper = f"{rng.choice(VERBS)}-Build{rng.choice(NOUNS)}"
        lines += advanced_function(rng, helper) if rng.random() < 0.5 else simple_function(rng, helper)
        lines.append("")
    lines.append("$tasks = @{")
    for t in rng.sample(["Clean", "Compile", "Test", "Package", "Publish", "Deploy"], rng.randint(2, 4)):
        lines.append(f"    {t} = {{")
        lines += statements(rng, 1, rng.randint(1, 4), "        ")
        lines.append("    }")
    lines.append("}")
    lines.append("")
    lines.append("foreach ($server in $Servers) {")
    lines.append("    $session = New-PSSession -ComputerName $server")
    lines.append("    try {")
    lines.append("        Invoke-Command -Session $session -ScriptBlock {")
    lines.append("            param($config)")
    lines.append("            Get-Service -Name $config.ServiceName | Restart-Service -Force")
    lines.append("        } -ArgumentList $settings")
    lines.append("    }")
    lines.append("    finally {")
    lines.append("        Remove-PSSession -Session $session")
    lines.append("    }")
    lines.append("}")
    lines.append("")
    lines.append("foreach ($name in $tasks.Keys) {")
    lines.append("    if ($SkipTests -and $name -eq 'Test') { continue }")
    lines.append("    Write-Host \"== $name\"")
    lines.append("    & $tasks[$name]")
    lines.append("}")
    return os.path.join("Build", f"build-{i}.ps1"), "\n".join(lines) + "\n"


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    style = sys.argv[4] if len(sys.argv) > 4 else "module"
    for i in range(count):
        if style == "tests":
            rel, text = test_file(rng, i) if rng.random() < 0.6 else build_script(rng, i)
        else:
            rel, text = module_file(rng, i)
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
