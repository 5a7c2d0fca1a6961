#!/usr/bin/env dart
void main() {}
