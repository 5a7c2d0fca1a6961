# Storage for the order desk's logs.
terraform {
  required_version = ">= 1.3"
}

provider "cloud" {
  region = var.region
}

variable "region" {
  default = "west"
}

variable "zones" {
  type    = list(string)
  default = ["a", "b"]
}

resource "storage_bucket" "logs" {
  for_each = toset(var.zones)
  name     = "logs-${each.key}"

  lifecycle {
    prevent_destroy = true
  }

  /* retention { days = 7 } */
  versioning = var.region == "west" && length(var.zones) > 1 ? "on" : "off"
}

locals {
  names = [for z in var.zones : upper(z) if z != ""]
  ids   = storage_bucket.logs[*].id
}

output "bucket_ids" {
  value = local.ids
}
