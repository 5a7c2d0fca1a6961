# Greets the current user.
param([string]$Name = $env:USERNAME)

function Get-Greeting([string]$Who) {
    "Hello, $Who"
}

Write-Output (Get-Greeting $Name)
